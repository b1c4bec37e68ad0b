/* printf hexadecimal and octal: %x %X %o with # and 0 flags, widths, and their long forms. */
#include <stdio.h>

int main(void)
{
    static int values[] = { 0, 1, 255, 4096, 32767, 10 };
    int i;
    long big = 0x12345678L;

    for (i = 0; i < 6; i++)
        printf("%5d: [%x] [%X] [%#x] [%04x] [%-6x] [%o] [%#o] [%6o]\n", values[i], values[i],
               values[i], values[i], values[i], values[i], values[i], values[i], values[i]);
    printf("[%lx] [%lX] [%#lx] [%lo] [%12lx]\n", big, big, big, big, big);
    printf("[%#010x] [%.6x]\n", 32495, 32495);
    printf("0177 = %d, 0x7f = %d, 0X7FFF = %d\n", 0177, 0x7f, 0X7FFF);
    printf("0x10000L = %ld, 0200000L = %ld\n", 0x10000L, 0200000L);
    return 0;
}
