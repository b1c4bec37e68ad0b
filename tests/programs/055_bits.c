/* Bit manipulation on unsigned and long values: counting, testing, setting and shifting bits. */
#include <stdio.h>

/* Prints bit counts, reversed low bytes and binary forms of sample values, then sets, clears and
   toggles bits in a flag word. */
int popcount(unsigned x)
{
    int n = 0;

    /* x is unsigned, so zeros enter from the left and the loop ends after the highest set bit. */
    while (x != 0) {
        n += x & 1;
        x >>= 1;
    }
    return n;
}

/* Moves bit i to bit 7 - i, so 1 becomes 128 and 7 becomes 224; higher bits are ignored. */
unsigned reverse8(unsigned x)
{
    unsigned r = 0;
    int i;

    for (i = 0; i < 8; i++)
        if (x & (1 << i))
            r |= 1 << (7 - i);
    return r;
}

void binary(long v, int bits)
{
    int i;

    /* Goes from the highest requested bit down, so bits must not exceed the width of a long. */
    for (i = bits - 1; i >= 0; i--)
        putchar((v >> i) & 1 ? '1' : '0');
}

int main(void)
{
    static unsigned samples[] = { 0, 1, 2, 7, 128, 255, 1000, 32767, 43690 };
    unsigned flags = 0;
    long wide = 1L;
    int i;

    for (i = 0; i < 9; i++) {
        printf("%5u: bits %2d, low byte reversed %3u, binary ", samples[i], popcount(samples[i]),
               reverse8(samples[i] & 255));
        binary((long) samples[i], 16);
        printf("\n");
    }
    flags |= 1 << 3;
    flags |= 1 << 0;
    /* Bits 3 and 0 make 9. */
    printf("flags %u, bit 3 %s, bit 2 %s\n", flags, flags & 8 ? "set" : "clear",
           flags & 4 ? "set" : "clear");
    flags &= ~8u;
    flags ^= 6;
    /* Clearing bit 3 turned 9 into 1, and toggling 6 made it 7. */
    printf("after clear and toggle: %u\n", flags);
    for (i = 0; i < 31; i += 6) {
        printf("1L << %2d = %10ld = ", i, wide << i);
        binary(wide << i, 32);
        printf("\n");
    }
    /* Shifting a negative value right is implementation-defined; an arithmetic shift gives -16. */
    printf("40000u >> 3 = %u, 0x7FF0 >> 4 = %d, -64 >> 2 = %d\n", 40000u >> 3, 0x7FF0 >> 4,
           -64 >> 2);
    printf("0x12345678L & 0xFFFFL = %lx, | 0xF0000000L = %lx, ^ = %lx\n",
           0x12345678L & 0xFFFFL, 0x12345678L | 0x70000000L, 0x12345678L ^ 0x11111111L);
    return 0;
}
