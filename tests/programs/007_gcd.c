/* Greatest common divisor and least common multiple, recursive and with loops. */
#include <stdio.h>

/* When a is smaller than b, the first step just exchanges them: (12, 18), (18, 12), (12, 6), (6,
   0) gives 6. */
int gcd_recursive(int a, int b)
{
    return b == 0 ? a : gcd_recursive(b, a % b);
}

long gcd_long(long a, long b)
{
    long t;

    while (b != 0) {
        t = a % b;
        a = b;
        b = t;
    }
    return a;
}

long lcm(long a, long b)
{
    /* Dividing first is exact and keeps the intermediate value small: 12 / 6 * 18 = 36, without
       forming 216. */
    return a / gcd_long(a, b) * b;
}

int main(void)
{
    static int pairs[6][2] = { {12, 18}, {100, 75}, {17, 5}, {0, 9}, {1071, 462}, {270, 192} };
    int i;
    long acc = 1;

    for (i = 0; i < 6; i++)
        printf("gcd(%d, %d) = %d\n", pairs[i][0], pairs[i][1],
               gcd_recursive(pairs[i][0], pairs[i][1]));
    printf("gcd(123456, 7890) = %ld\n", gcd_long(123456L, 7890L));
    for (i = 1; i <= 20; i++)
        acc = lcm(acc, (long) i);
    printf("lcm(1..20) = %ld\n", acc);
    return 0;
}
