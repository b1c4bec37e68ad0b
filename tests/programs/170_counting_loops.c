/* Counting and accumulating loops over char, int and long variables: running sums,
   compound updates by variables and constants, comparisons with constants of both signs,
   and the same updates inside conditions, calls and nested loops. */
#include <stdio.h>

long triangle(int n);
int digits(long v);

long triangle(int n)
{
    long sum = 0L;
    int k;

    for (k = 1; k <= n; k += 1)
        sum += k;
    return sum;
}

int digits(long v)
{
    int count = 0;

    if (v < 0L)
        v = -v;
    do {
        count += 1;
        v /= 10;
    } while (v > 0L);
    return count;
}

int main(void)
{
    char c;
    int i, j, step, down, mixed, odd;
    long total, product;

    total = 0L;
    for (c = -100; c < 100; c += 7)
        total += c;
    printf("chars: %ld\n", total);

    down = 30000;
    step = 1000;
    while (down > -30000)
        down -= step;
    printf("down: %d\n", down);

    mixed = 0;
    for (i = 0; i < 40; i++) {
        if (i % 3 == 0)
            mixed += i;
        else if (i > 20)
            mixed -= 2;
        mixed ^= 5;
    }
    printf("mixed: %d\n", mixed);

    product = 1L;
    for (i = 1; i <= 12; i++)
        product *= i;
    printf("12! = %ld, %d digits\n", product, digits(product));

    odd = 0;
    for (i = 0; i < 50; i += 1)
        for (j = i; j >= 0; j -= 5)
            if (j < 3 && j != 1)
                odd += j + 1;
    printf("odd: %d\n", odd);

    total = 0L;
    for (i = 0; i <= 200; i += 25)
        total += triangle(i);
    printf("triangles: %ld\n", total);

    total = 65536L;
    odd = 0;
    while (total + 0L) {
        odd += 1;
        total -= 32768L;
    }
    printf("halves: %d\n", odd);

    step = 7;
    i = 1000;
    i %= step;
    j = -1000;
    j /= step;
    j <<= 2;
    j >>= 1;
    j |= 1;
    j &= -3;
    printf("ops: %d %d\n", i, j);
    return 0;
}
