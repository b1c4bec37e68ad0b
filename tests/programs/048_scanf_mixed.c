/* scanf with mixed conversions: words, ints, longs, doubles, single characters and literals. */
#include <stdio.h>

/* Reads a fixed series of records from standard input, printing each one only if all its
   conversions succeed. */
int main(void)
{
    char name[32], unit;
    int qty, day, month, year;
    long serial;
    double price;

    if (scanf("%31s %d %lf", name, &qty, &price) == 3)
        printf("item %s: %d at %.2f = %.2f\n", name, qty, price, qty * price);
    if (scanf("%d/%d/%d", &day, &month, &year) == 3)
        printf("date %04d-%02d-%02d\n", year, month, day);
    /* The leading space skips the newline left by the previous scanf, which %c would otherwise
       store as the unit. */
    if (scanf(" %c%ld", &unit, &serial) == 2)
        printf("unit '%c', serial %ld\n", unit, serial);
    /* The widths split one run of digits: 12345 gives 123 and 45. */
    if (scanf("%3d%2d", &qty, &day) == 2)
        printf("width-limited: %d and %d\n", qty, day);
    if (scanf("%lf %lf", &price, &price) == 2)
        printf("last price %.4f\n", price);
    printf("at end: %d\n", scanf("%d", &qty));
    return 0;
}
