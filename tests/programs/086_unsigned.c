/* unsigned int, unsigned char and unsigned long arithmetic that stays within 16 and 32 bits. */
#include <stdio.h>

/* Shows unsigned division, shifts and wraparound, along with a checksum that weights each byte by
   its position, so that reordering bytes can change it. */
unsigned checksum(unsigned char *data, int n)
{
    unsigned sum = 0;
    int i;

    /* For the six bytes in main the terms are 200 + 300 + 765 + 0 + 85 + 594 = 1944. */
    for (i = 0; i < n; i++)
        sum = (sum + data[i] * (unsigned) (i + 1)) % 65521u;
    return sum;
}

int main(void)
{
    static unsigned char bytes[] = { 200, 150, 255, 0, 17, 99 };
    unsigned a = 60000, b = 7;
    unsigned char c = 250;
    unsigned long big = 4000000000UL, x;
    int i;

    printf("a / b = %u, a %% b = %u, a > 32767: %d\n", a / b, a % b, a > 32767u);
    printf("a - 50000 = %u, a >> 4 = %u\n", a - 50000u, a >> 4);
    /* An 8-bit char wraps after 255, so 250 + 8 ends at 258 - 256 = 2. */
    for (i = 0; i < 8; i++)
        c++;
    printf("unsigned char 250 + 8 = %u\n", c);
    printf("bytes: ");
    for (i = 0; i < 6; i++)
        printf("%u ", bytes[i]);
    printf("\nchecksum %u\n", checksum(bytes, 6));
    printf("big = %lu, big / 3 = %lu, big %% 1000 = %lu\n", big, big / 3, big % 1000);
    x = big / 65536UL;
    printf("big >> 16 = %lu, high part %lu\n", big >> 16, x);
    printf("3000000000 > 2000000000 as unsigned long: %d\n", 3000000000UL > 2000000000UL);
    return 0;
}
