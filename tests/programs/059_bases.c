/* Converts numbers to and from bases 2 to 36 by hand. */
#include <stdio.h>
#include <string.h>

/* Writes each value in four bases and reads the non-negative results back as a check. Both
   directions use the digits 0 to 9 followed by a to z, so a base must lie between 2 and 36 and
   capitals are refused. */
void to_base(long n, int base, char *out)
{
    static char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char tmp[40];
    int i = 0, j = 0, negative = n < 0;

    if (negative)
        n = -n;
    /* Digits appear lowest first and are reversed through tmp: 6 in base 2 yields 0, 1, 1 and is
       written as 110. Testing at the end gives zero its one digit. */
    do {
        tmp[i++] = digits[n % base];
        n /= base;
    } while (n > 0);
    if (negative)
        out[j++] = '-';
    while (i > 0)
        out[j++] = tmp[--i];
    out[j] = '\0';
}

/* Returns -1 for a character that is no digit in this base, a minus sign included; an empty string
   gives 0. */
long from_base(char *s, int base)
{
    long n = 0;
    int d;

    for (; *s; s++) {
        if (*s >= '0' && *s <= '9')
            d = *s - '0';
        else if (*s >= 'a' && *s <= 'z')
            d = *s - 'a' + 10;
        else
            return -1;
        if (d >= base)
            return -1;
        n = n * base + d;
    }
    return n;
}

int main(void)
{
    static long values[] = { 0L, 5L, 255L, -255L, 65535L, 1000000L, 2147483647L };
    static int bases[] = { 2, 8, 16, 36 };
    char out[40];
    int i, j;

    for (i = 0; i < 7; i++) {
        printf("%11ld:", values[i]);
        for (j = 0; j < 4; j++) {
            to_base(values[i], bases[j], out);
            printf(" %s", out);
            if (values[i] >= 0 && from_base(out, bases[j]) != values[i])
                printf("(round trip failed)");
        }
        printf("\n");
    }
    /* zz is 35 * 36 + 35 = 1295, 777 is 511, and the 9 makes the last call return -1. */
    printf("from_base(\"zz\", 36) = %ld, (\"777\", 8) = %ld, (\"129\", 8) = %ld\n",
           from_base("zz", 36), from_base("777", 8), from_base("129", 8));
    return 0;
}
