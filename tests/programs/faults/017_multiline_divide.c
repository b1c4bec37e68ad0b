/* A condition written over three lines whose last line divides by zero on a late pass. */
#include <stdio.h>

int main(void)
{
    int i, hits = 0;

    for (i = 3; i >= 0; i--)
        if (i > 10 ||
            hits >= 0 &&
            100 / i > 0)
            hits++;
    printf("%d\n", hits);
    return 0;
}
