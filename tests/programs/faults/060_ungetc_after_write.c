/* Pushes a character back onto a file it has just written to. */
#include <stdio.h>

int main(void)
{
    FILE *fp = tmpfile();

    if (fp == NULL)
        return 1;
    fputc('B', fp);
    ungetc('A', fp);
    fclose(fp);
    printf("pushed back after a write\n");
    return 0;
}
