/* Operators between call results of every width and sign: int and long, char, unsigned,
   double and pointer results, 16-bit wrap, and a division by a result that reaches zero
   after the list has run compiled. */
#include <stdio.h>

int half(int v) { return v / 2; }
long twice(long v) { return v * 2; }
char low(int v) { return v; }
unsigned big(void) { return 65535u; }
double third(int v) { return v / 3.0; }
char *text(void) { return "abc"; }
int same(int v) { return v; }

int main(void)
{
    long t = 0;
    int i;
    for (i = -2; i < 3; i++) {
        t += twice(i) - half(i * 7) + half(32767) + half(32767);
        t += low(i * 100) + (big() + big()) % 7 + (low(i) << half(6));
        t += (long) (third(i) * 3) + ((text() + 1) - text());
        printf("%ld %d\n", t, half(i) < low(300));
    }
    for (i = 3; i >= 0; i--)
        t += 100 / same(i) % same(i + 7);
    printf("%ld\n", t);
    return 0;
}
