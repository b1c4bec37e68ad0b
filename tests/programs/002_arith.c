/* Integer arithmetic: precedence, division and remainder, compound assignment. */
#include <stdio.h>

int main(void)
{
    int a = 17, b = 5, c;
    long big = 100000L;

    printf("a + b = %d\n", a + b);
    printf("a - b = %d\n", a - b);
    printf("a * b = %d\n", a * b);
    printf("a / b = %d\n", a / b);
    printf("a %% b = %d\n", a % b);
    /* Division truncates toward zero and the remainder takes the sign of the dividend: -17 / 5 is
       -3 and -17 % 5 is -2, since -3 * 5 - 2 = -17. */
    printf("-a / b = %d, -a %% b = %d\n", -a / b, -a % b);
    printf("a + b * 2 = %d, (a + b) * 2 = %d\n", a + b * 2, (a + b) * 2);
    printf("a - b - 3 = %d\n", a - b - 3);
    /* Each step works on the previous result, so their order matters: 17, 20, 16, 80, 26, 5, 40,
       20, 4, 13, 8. */
    c = a;
    c += 3;  printf("c += 3  -> %d\n", c);
    c -= 4;  printf("c -= 4  -> %d\n", c);
    c *= 5;  printf("c *= 5  -> %d\n", c);
    c /= 3;  printf("c /= 3  -> %d\n", c);
    c %= 7;  printf("c %%= 7  -> %d\n", c);
    c <<= 3; printf("c <<= 3 -> %d\n", c);
    c >>= 1; printf("c >>= 1 -> %d\n", c);
    c &= 6;  printf("c &= 6  -> %d\n", c);
    c |= 9;  printf("c |= 9  -> %d\n", c);
    c ^= 5;  printf("c ^= 5  -> %d\n", c);
    printf("big * 3 = %ld, big / 7 = %ld, big %% 7 = %ld\n", big * 3, big / 7, big % 7);
    /* The cast applies to `a` before the multiplication, so the product 170000 is computed in
       long. */
    printf("int to long: %ld\n", (long) a * 10000);
    printf("7 / 2 = %d, 7.0 / 2 = %.1f, 7 / 2.0 = %.1f\n", 7 / 2, 7.0 / 2, 7 / 2.0);
    printf("(double) a / b = %.2f\n", (double) a / b);
    return 0;
}
