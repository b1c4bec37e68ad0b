/* Fibonacci numbers: naive recursion, iteration with long, and memoised recursion. */
#include <stdio.h>

/* Zero marks an entry not yet computed; this works because the values stored, from n = 2 up, are
   positive. The largest usable index is 49. */
static long memo[50];

int fib_recursive(int n)
{
    if (n < 2)
        return n;
    return fib_recursive(n - 1) + fib_recursive(n - 2);
}

long fib_iterative(int n)
{
    long a = 0, b = 1, t;
    int i;

    /* After i passes, a holds fib(i) and b holds fib(i + 1), so n = 0 returns 0. */
    for (i = 0; i < n; i++) {
        t = a + b;
        a = b;
        b = t;
    }
    return a;
}

long fib_memo(int n)
{
    if (n < 2)
        return (long) n;
    if (memo[n] == 0)
        memo[n] = fib_memo(n - 1) + fib_memo(n - 2);
    return memo[n];
}

int main(void)
{
    int i;

    for (i = 0; i <= 15; i++)
        printf("fib(%d) = %d\n", i, fib_recursive(i));
    for (i = 20; i <= 45; i += 5)
        printf("fib(%d) = %ld\n", i, fib_iterative(i));
    printf("memo fib(40) = %ld\n", fib_memo(40));
    return 0;
}
