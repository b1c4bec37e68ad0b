/* Factorials with long, recursive and iterative, and a table of binomial coefficients. */
#include <stdio.h>

long factorial(int n)
{
    if (n <= 1)
        return 1L;
    return n * factorial(n - 1);
}

long choose(int n, int k)
{
    long result = 1;
    int i;

    /* The division is exact, because after pass i the result is the binomial coefficient of n - k
       + i over i. For choose(5, 2) it goes 1, 4, 4 * 5 / 2 = 10. With k = 0 it stays 1. */
    for (i = 1; i <= k; i++)
        result = result * (n - k + i) / i;
    return result;
}

int main(void)
{
    int n, k;
    long f = 1;

    for (n = 0; n <= 12; n++)
        printf("%2d! = %ld\n", n, factorial(n));
    for (n = 1; n <= 10; n++) {
        f *= n;
        if (f != factorial(n))
            printf("mismatch at %d\n", n);
    }
    for (n = 0; n <= 8; n++) {
        for (k = 0; k <= n; k++)
            printf("%4ld", choose(n, k));
        printf("\n");
    }
    return 0;
}
