/* Writes to a FILE after closing it. */
#include <stdio.h>

int main(void)
{
    FILE *fp = tmpfile();

    if (fp == NULL)
        return 1;
    fprintf(fp, "open\n");
    fclose(fp);
    fprintf(fp, "closed\n");
    printf("wrote to a closed file\n");
    return 0;
}
