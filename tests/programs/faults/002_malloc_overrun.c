/* Fills a 10-byte heap block with 11 bytes. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    char *p = (char *) malloc(10);
    int i;

    for (i = 0; i < 11; i++)
        p[i] = 'a' + i;
    printf("%c\n", p[0]);
    free(p);
    return 0;
}
