/* The sieve of Eratosthenes up to 500, twin primes and a trial-division check. */
#include <stdio.h>

#define LIMIT 500

static char composite[LIMIT + 1];

int is_prime(int n)
{
    int d;

    if (n < 2)
        return 0;
    for (d = 2; d * d <= n; d++)
        if (n % d == 0)
            return 0;
    return 1;
}

int main(void)
{
    int i, j, count = 0, twins = 0;

    /* Smaller multiples of i were marked through a smaller factor, so marking starts at i * i. The
       loop ends after 22, since 23 * 23 = 529 exceeds 500. */
    for (i = 2; i * i <= LIMIT; i++)
        if (!composite[i])
            for (j = i * i; j <= LIMIT; j += i)
                composite[j] = 1;
    for (i = 2; i <= LIMIT; i++) {
        if (!composite[i]) {
            printf("%4d", i);
            if (++count % 10 == 0)
                printf("\n");
            /* The bound is tested first, because i = 499 would otherwise read entry 501, past the
               end of the array. */
            if (i + 2 <= LIMIT && !composite[i + 2])
                twins++;
            if (!is_prime(i))
                printf("\nsieve and trial division disagree at %d\n", i);
        }
    }
    printf("\n%d primes up to %d, %d twin pairs\n", count, LIMIT, twins);
    return 0;
}
