/* A for statement whose condition, on a line of its own, divides by a variable that
   reaches zero inside a nested loop. */
#include <stdio.h>

int main(void)
{
    int i, j, n = 0;

    for (i = 0; i < 3; i++)
        for (j = 3;
             n / (j - i) < 5;
             j--) {
            if (j > 10)
                break;
            n++;
        }
    printf("%d\n", n);
    return 0;
}
