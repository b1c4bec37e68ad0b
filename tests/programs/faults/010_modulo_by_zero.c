/* Remainder by a long divisor of zero. */
#include <stdio.h>

long remainder_of(long a, long b)
{
    return a % b;
}

int main(void)
{
    printf("%ld\n", remainder_of(100L, 7L));
    printf("%ld\n", remainder_of(100L, 0L));
    return 0;
}
