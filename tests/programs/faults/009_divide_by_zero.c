/* Integer division whose divisor becomes zero in a loop. */
#include <stdio.h>

int main(void)
{
    int d, total = 0;

    for (d = 3; d >= 0; d--)
        total += 60 / d;
    printf("%d\n", total);
    return 0;
}
