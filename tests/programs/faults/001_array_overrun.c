/* Writes one element past the end of a global array. */
#include <stdio.h>

int table[8];
int after;

int main(void)
{
    int i;

    for (i = 0; i <= 8; i++)
        table[i] = i * i;
    printf("after = %d\n", after);
    return 0;
}
