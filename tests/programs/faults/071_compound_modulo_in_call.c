/* A while condition in a called function takes a remainder by its parameter, which the
   caller's loop brings down to zero. */
#include <stdio.h>

int steps(int r, int k);

int steps(int r, int k)
{
    int n = 0;

    while ((r %= k) > 1)
        n += 1;
    return n;
}

int main(void)
{
    int k, total = 0;

    for (k = 3; k >= 0; k--)
        total += steps(100, k);
    printf("%d\n", total);
    return 0;
}
