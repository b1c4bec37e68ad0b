/* Arithmetic with long: powers of two, Collatz sequence lengths, digit sums and square roots. */
#include <stdio.h>

/* Runs small integer algorithms on long values; collatz_steps needs an argument of at least 1,
   since 0 would never reach 1. */
int collatz_steps(long n)
{
    int steps = 0;

    while (n != 1) {
        n = n % 2 == 0 ? n / 2 : 3 * n + 1;
        steps++;
    }
    return steps;
}

long isqrt(long n)
{
    /* 46340 squared is 2147395600, the largest square below 2 to the power 31, so mid * mid fits
       in 32 bits. */
    long lo = 0, hi = 46340L, mid;

    while (lo < hi) {
        /* Rounding up guarantees progress: with lo 3 and hi 4, rounding down would give 3 again
           and again. */
        mid = (lo + hi + 1) / 2;
        if (mid * mid <= n)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

/* Zero and negative arguments give 0, as the loop does not start. */
int digit_sum(long n)
{
    int s = 0;

    while (n > 0) {
        s += (int) (n % 10);
        n /= 10;
    }
    return s;
}

int main(void)
{
    long p = 1, best_n = 1;
    int i, steps, best = 0;

    for (i = 0; i <= 30; i += 5) {
        printf("2^%-2d = %ld\n", i, p);
        p <<= 5;
    }
    for (i = 1; i < 200; i++) {
        steps = collatz_steps((long) i);
        /* The strict comparison keeps the smallest number when runs are equally long. */
        if (steps > best) {
            best = steps;
            best_n = i;
        }
    }
    printf("longest Collatz run below 200: %ld with %d steps\n", best_n, best);
    printf("steps for 77031: %d\n", collatz_steps(77031L));
    printf("isqrt: %ld %ld %ld %ld\n", isqrt(0L), isqrt(99L), isqrt(100L), isqrt(2147395600L));
    printf("digit sum of 2147483647: %d\n", digit_sum(2147483647L));
    /* Division truncates towards zero, so the remainder is negative too: -5. */
    printf("-2000000000 / 7 = %ld, %% 7 = %ld\n", -2000000000L / 7, -2000000000L % 7);
    return 0;
}
