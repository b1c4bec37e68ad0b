/* A conditional expression whose untaken branch spans lines: the overrun after it, on a
   late pass, is reported on the line where it stands. */
#include <stdio.h>

static int table[4];

int main(void)
{
    int i, v = 0;

    for (i = 0; i < 6; i++)
        v += i < 100 ? 1
                     : (2 +
                        3), table[i] = v;
    printf("%d\n", v);
    return 0;
}
