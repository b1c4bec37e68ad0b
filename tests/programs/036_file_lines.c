/* fputs and fgets on a text file, appending with mode "a", and numbering the lines read back. */
#include <stdio.h>
#include <string.h>

/* Writes lines to a file, appends more and reads them back through a short buffer. fgets keeps a
   newline that fits, so a piece without one is part of a longer line and does not raise the line
   count. */
void write_lines(char *name, char *mode, char **lines, int n)
{
    FILE *fp = fopen(name, mode);
    int i;

    for (i = 0; i < n; i++) {
        fputs(lines[i], fp);
        fputs("\n", fp);
    }
    fclose(fp);
}

int main(void)
{
    static char *first[] = { "first line", "second line", "" };
    static char *more[] = { "appended one", "appended two, a much longer line than the buffer" };
    char name[20], buf[24];
    FILE *fp;
    int n = 0, pieces = 0;

    sprintf(name, "prog%03d.tmp", 36);
    write_lines(name, "w", first, 3);
    write_lines(name, "a", more, 2);
    fp = fopen(name, "r");
    /* The last line has 48 characters and arrives in three pieces, giving 5 lines in 7 pieces. */
    while (fgets(buf, sizeof(buf), fp) != NULL) {
        pieces++;
        if (buf[strlen(buf) - 1] == '\n') {
            buf[strlen(buf) - 1] = '\0';
            printf("%d: [%s]\n", ++n, buf);
        } else
            printf("   partial [%s]\n", buf);
    }
    fclose(fp);
    printf("%d lines in %d pieces\n", n, pieces);
    remove(name);
    return 0;
}
