/* printf integer conversions with flags, widths and precisions: %d %i %u %ld %lu. */
#include <stdio.h>

/* Prints the same integers through many conversion specifications, with brackets to make the
   padding visible. */
int main(void)
{
    static int values[] = { 0, 7, -7, 42, -1234, 32767, -32767 };
    int i, w = 8;
    long big = 1234567L;
    unsigned u = 40000;
    unsigned long ul = 3000000000UL;

    for (i = 0; i < 7; i++)
        printf("[%d] [%6d] [%-6d] [%06d] [%+d] [% d] [%.4d] [%8.3d]\n", values[i], values[i],
               values[i], values[i], values[i], values[i], values[i], values[i]);
    printf("[%i] [%5i]\n", 12, -12);
    printf("[%u] [%10u] [%-10u]\n", u, u, u);
    printf("[%ld] [%12ld] [%-12ld] [%+ld] [%012ld]\n", big, big, big, big, -big);
    printf("[%lu] [%15lu]\n", ul, ul);
    /* Each star takes an int argument ahead of the value: w sets the width to 8, and the 5 is a
       precision that prints 99 as 00099. */
    printf("[%*d] [%-*d] [%.*d]\n", w, 99, w, 99, 5, 99);
    /* A zero with precision 0 produces no digits, so the brackets stay empty. */
    printf("[%.0d] zero with precision 0\n", 0);
    printf("%d%%\n", 50);
    return 0;
}
