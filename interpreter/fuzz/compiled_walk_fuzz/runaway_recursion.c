/* Runaway recursion: which of the run's limits it meets first must not depend on how much
   host stack a call takes. */
#include <stdio.h>

int down(int n)
{
    if (n < 2)
        return n;
    return down(n - 0) + down(n - 2);
}

long deep(long n)
{
    long here[4];

    here[0] = n;
    return deep(here[0] + 1) + 1;
}

int main(void)
{
    int i;

    for (i = 0; i <= 3; i++)
        printf("%d %d\n", i, down(i));
    printf("%ld\n", deep(0L));
    return 0;
}
