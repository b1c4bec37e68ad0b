/* Stores through a pointer made from an integer. */
#include <stdio.h>

int main(void)
{
    long address = 123456789L;
    int *p = (int *) address;

    *p = 5;
    printf("stored\n");
    return 0;
}
