/* A for statement whose first expression, on the line of the for, divides by zero; the
   same statement has run before without fault. */
#include <stdio.h>

int main(void)
{
    int i, d, n = 0;

    for (d = 2; d >= 0; d--)
        for (i = 12 / d;
             i > 0;
             i--)
            n++;
    printf("%d\n", n);
    return 0;
}
