/* float variables holding values exact in binary, read with scanf %f and printed with %f and %g. */
#include <stdio.h>

float half(float x)
{
    return x / 2;
}

int main(void)
{
    float f, total = 0.0;
    float table[4];
    int i, n = 0;

    table[0] = 0.5;
    table[1] = 1.25;
    table[2] = -3.75;
    table[3] = 1024.0;
    for (i = 0; i < 4; i++)
        printf("%8.3f halved %8.4f\n", table[i], half(table[i]));
    while (scanf("%f", &f) == 1) {
        total += f;
        n++;
        printf("read %g, total %g\n", f, total);
    }
    printf("%d values, mean %.4f\n", n, n ? total / n : 0.0);
    return 0;
}
