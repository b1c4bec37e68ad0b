/* Character file I/O: fputc, fgetc until EOF, ungetc for lookahead and rewind. */
#include <stdio.h>

/* Writes an expression to a file, counts its digits, then rewinds and splits it into numbers and
   symbols. main pushes a number's first digit back so that read_number sees all of it, and
   read_number pushes back the character that ended it. */
int read_number(FILE *fp)
{
    int c, n = 0;

    while ((c = fgetc(fp)) != EOF && c >= '0' && c <= '9')
        n = n * 10 + (c - '0');
    if (c != EOF)
        ungetc(c, fp);
    return n;
}

int main(void)
{
    static char name[] = "prog038.tmp";
    static char text[] = "12+345-6*78=end";
    FILE *fp;
    int c, i, digits = 0;

    fp = fopen(name, "w");
    for (i = 0; text[i] != '\0'; i++)
        fputc(text[i], fp);
    fclose(fp);

    fp = fopen(name, "r");
    while ((c = fgetc(fp)) != EOF)
        if (c >= '0' && c <= '9')
            digits++;
    printf("%d digits\n", digits);
    /* This also clears the end-of-file state left by the counting loop. */
    rewind(fp);
    for (;;) {
        c = fgetc(fp);
        if (c == EOF)
            break;
        if (c >= '0' && c <= '9') {
            ungetc(c, fp);
            printf("number %d\n", read_number(fp));
        } else
            printf("symbol %c\n", c);
        /* Stops here, so the letters after '=' are not read. */
        if (c == '=')
            break;
    }
    fclose(fp);
    remove(name);
    return 0;
}
