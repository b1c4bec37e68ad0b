/* Hands free() a pointer into a global array that malloc never returned. */
#include <stdio.h>
#include <stdlib.h>

char buffer[32];

void release(char *p)
{
    free(p);
}

int main(void)
{
    buffer[0] = 'x';
    release(buffer + 4);
    printf("released\n");
    return 0;
}
