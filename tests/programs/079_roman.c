/* Roman numerals: integers to numerals and back, with a round trip over a range. */
#include <stdio.h>
#include <string.h>

/* Converts integers to Roman numerals and back, and main checks the round trip over a range.
   values and symbols are parallel and run downwards with the subtractive pairs included, which
   lets to_roman take the largest entry that fits each time. */
static int values[] = { 1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1 };
static char *symbols[] = { "M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I" };

void to_roman(int n, char *out)
{
    int i;

    out[0] = '\0';
    for (i = 0; i < 13; i++)
        while (n >= values[i]) {
            strcat(out, symbols[i]);
            n -= values[i];
        }
}

int digit_value(char c)
{
    switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

int from_roman(char *s)
{
    int total = 0, v, next;

    for (; *s; s++) {
        v = digit_value(*s);
        next = digit_value(s[1]);
        /* A symbol before a larger one is subtracted: XLII is -10 + 50 + 1 + 1 = 42. After the
           last symbol comes the terminator, worth 0, so that symbol is added. */
        total += v < next ? -v : v;
    }
    return total;
}

int main(void)
{
    static int samples[] = { 1, 4, 9, 14, 40, 90, 400, 1987, 2026, 3999 };
    /* The longest numeral below 4000, for 3888, has 15 letters. */
    char buf[20];
    int i, bad = 0;

    for (i = 0; i < 10; i++) {
        to_roman(samples[i], buf);
        printf("%4d = %-12s -> %d\n", samples[i], buf, from_roman(buf));
    }
    for (i = 1; i < 4000; i += 7) {
        to_roman(i, buf);
        if (from_roman(buf) != i)
            bad++;
    }
    printf("round trip failures: %d\n", bad);
    printf("MMXXVI = %d, XLII = %d\n", from_roman("MMXXVI"), from_roman("XLII"));
    return 0;
}
