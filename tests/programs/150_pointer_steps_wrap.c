/* Pointer steps far beyond a segment and unsigned long products beyond 32 bits: offsets
   wrap in 16 bits and products keep their low 32 bits, so the steps come back to where
   they started and the masked products agree with any wider unsigned long. */
#include <stdio.h>

long table[8];

int main(void)
{
    long *p = table + 3;
    long far = 1000000000L;
    long near_limit = 536870911L;
    unsigned long u = 99999UL;
    unsigned long big = 4000000000UL;

    p = p - far;
    p = p + far;
    printf("%d\n", (int)(p - table));
    p = p + near_limit;
    p = p - near_limit;
    printf("%d\n", (int)(p - table));
    printf("%lu\n", (u * u * 9UL) & 0xFFFFFFFFUL);
    printf("%lu\n", (big * big) & 0xFFFFFFFFUL);
    printf("%lu\n", (big * big * big) & 0xFFFFFFFFUL);
    printf("%lu\n", (4294967295UL * 4294967295UL) & 0xFFFFFFFFUL);
    return 0;
}
