/* A do statement's condition, over two lines, divides by a macro that stands for zero; the
   body runs once before the condition is reached. */
#include <stdio.h>

#define SCALE 0

int main(void)
{
    int v = 10, rounds = 0;

    do {
        v -= 3;
        rounds += 1;
    } while (rounds < 5 &&
             v / SCALE > 1);
    printf("%d %d\n", v, rounds);
    return 0;
}
