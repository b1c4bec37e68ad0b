/* Benchmark of array loops: the sieve of Eratosthenes over a char array, run many times. */
#include <stdio.h>

#define SIZE 8192
#define ROUNDS 600

static char composite[SIZE];

int sieve(void);

/* Marks the composites below SIZE and returns the number of primes. */
int sieve(void)
{
    int i, j, count;

    for (i = 0; i < SIZE; i++)
        composite[i] = 0;
    count = 0;
    for (i = 2; i < SIZE; i++) {
        if (!composite[i]) {
            count++;
            for (j = i + i; j < SIZE; j += i)
                composite[j] = 1;
        }
    }
    return count;
}

int main(void)
{
    int round, count;
    long sum;
    int i;

    count = 0;
    for (round = 0; round < ROUNDS; round++)
        count = sieve();
    sum = 0L;
    for (i = 2; i < SIZE; i++)
        if (!composite[i])
            sum += i;
    printf("%d rounds: %d primes below %d, their sum %ld\n", ROUNDS, count, SIZE, sum);
    return 0;
}
