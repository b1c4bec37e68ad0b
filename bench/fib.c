/* Benchmark of function calls: the naive recursive Fibonacci function, a few million calls
   of a function with one int parameter and a long result. */
#include <stdio.h>

long fib(int n);

long fib(int n)
{
    if (n < 2)
        return (long) n;
    return fib(n - 1) + fib(n - 2);
}

int main(void)
{
    int n;

    for (n = 25; n <= 33; n += 4)
        printf("fib(%d) = %ld\n", n, fib(n));
    return 0;
}
