/* Old-style function definitions with declared parameter types, and register variables. */
#include <stdio.h>

/* Computes integer powers, an average and a character count. Definitions in this form provide no
   prototype, so a caller must pass arguments of the matching types itself. */
long power(base, exponent)
long base;
int exponent;
{
    register long result = 1;

    /* The body runs exponent times, so an exponent of 0 leaves the result at 1. */
    while (exponent-- > 0)
        result *= base;
    return result;
}

double average(values, n)
double *values;
int n;
{
    register int i;
    double sum = 0.0;

    for (i = 0; i < n; i++)
        sum += values[i];
    return n > 0 ? sum / n : 0.0;
}

int count_char(s, c)
char *s;
char c;
{
    register int n = 0;

    while (*s)
        if (*s++ == c)
            n++;
    return n;
}

int main(void)
{
    static double v[] = { 1.5, 2.5, 3.25, 4.75 };
    register int i;
    long b = 3;

    for (i = 0; i <= 12; i += 4)
        printf("3^%d = %ld\n", i, power(b, i));
    printf("average %.4f\n", average(v, 4));
    printf("'s' occurs %d times\n", count_char("mississippi", 's'));
    return 0;
}
