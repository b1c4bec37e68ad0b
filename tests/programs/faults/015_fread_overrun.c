/* Reads more bytes with fread than the buffer holds. */
#include <stdio.h>

int main(void)
{
    char small[10];
    FILE *fp = tmpfile();
    int i;

    if (fp == NULL)
        return 1;
    for (i = 0; i < 100; i++)
        fputc('a' + i % 26, fp);
    rewind(fp);
    fread(small, 1, 100, fp);
    printf("%c\n", small[0]);
    fclose(fp);
    return 0;
}
