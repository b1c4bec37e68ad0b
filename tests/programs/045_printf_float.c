/* printf floating conversions: %f %e %E %g %G with flags, widths and precisions. */
#include <stdio.h>

/* Prints a table of doubles in fixed, exponent and general form, then some single cases. */
int main(void)
{
    static double values[] = { 0.0, 1.0, -2.5, 3.14159265358979, 123456.789, 0.000123456,
                               1e10, -9.999 };
    int i;

    for (i = 0; i < 8; i++) {
        printf("[%f] [%.2f] [%10.3f] [%-10.1f] [%+.0f]\n", values[i], values[i], values[i],
               values[i], values[i]);
        printf("  [%e] [%.2E] [%12.4e] [%g] [%G] [%.3g] [%#.3g]\n", values[i], values[i],
               values[i], values[i], values[i], values[i], values[i]);
    }
    printf("[%08.3f] [% f] [%#.0f] [%*.*f]\n", 3.14159, 2.0, 7.0, 9, 2, 1.0 / 3.0);
    /* %g turns to exponent form when the exponent reaches the precision, 6 by default, or falls
       below -4: 100000 and 0.0001 stay plain, while 1000000 becomes 1e+06. */
    printf("[%g] [%g] [%g]\n", 100000.0, 1000000.0, 0.0001);
    return 0;
}
