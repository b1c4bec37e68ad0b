/* #if takes && and || as C does: the operand they do not take is not evaluated. */
#include <stdio.h>

#define ZERO 0
#define LIMIT 10

#if 0 && (1 / 0)
#define FIRST 1
#else
#define FIRST 2
#endif

#if 1 || (1 % 0)
#define SECOND 3
#else
#define SECOND 4
#endif

#if ZERO && LIMIT / ZERO > 1
#define THIRD 5
#elif !ZERO || LIMIT % ZERO
#define THIRD 6
#endif

#if defined(ZERO) && ZERO != 0 && 100 / ZERO
#define FOURTH 7
#else
#define FOURTH 8
#endif

int main(void)
{
    printf("%d %d %d %d\n", FIRST, SECOND, THIRD, FOURTH);
    return 0;
}
