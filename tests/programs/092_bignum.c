/* Big numbers as arrays of decimal digits: factorials and powers of two far beyond 32 bits. */
#include <stdio.h>

#define DIGITS 80

/* The lowest digit is at index 0, so a number grows by adding digits at the end; 120 is held as 0,
   2, 1. */
static int digits[DIGITS];
static int used;

void set_one(void)
{
    int i;

    for (i = 0; i < DIGITS; i++)
        digits[i] = 0;
    digits[0] = 1;
    used = 1;
}

void multiply(int k)
{
    int i, carry = 0, product;

    for (i = 0; i < used; i++) {
        product = digits[i] * k + carry;
        digits[i] = product % 10;
        carry = product / 10;
    }
    /* The carry can hold more than one digit: 9 times 12 is 108, which leaves 8 and a carry of 10,
       stored as 0 and then 1. */
    while (carry > 0 && used < DIGITS) {
        digits[used++] = carry % 10;
        carry /= 10;
    }
}

void print_number(char *label)
{
    int i, sum = 0;

    printf("%s = ", label);
    /* Runs from the top down because the lowest digit is stored first. */
    for (i = used - 1; i >= 0; i--) {
        putchar('0' + digits[i]);
        sum += digits[i];
    }
    printf(" (%d digits, digit sum %d)\n", used, sum);
}

int main(void)
{
    char label[16];
    int n, i;

    for (n = 10; n <= 40; n += 10) {
        set_one();
        for (i = 2; i <= n; i++)
            multiply(i);
        sprintf(label, "%d!", n);
        print_number(label);
    }
    set_one();
    for (i = 0; i < 100; i++)
        multiply(2);
    print_number("2^100");
    return 0;
}
