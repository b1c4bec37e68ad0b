/* A for statement whose third expression, on a line of its own, divides by a variable
   that reaches zero. */
#include <stdio.h>

int main(void)
{
    int d, x, n = 0;

    for (d = 2, x = 1000;
         x > 0;
         x /= d, d--)
        n++;
    printf("%d %d\n", n, x);
    return 0;
}
