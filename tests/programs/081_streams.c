/* The standard streams as FILE values: stdin read with fgetc and fgets, stdout and stderr written. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char line[64];
    int c, n = 0;

    fprintf(stdout, "reading the first line character by character\n");
    while ((c = fgetc(stdin)) != EOF && c != '\n') {
        fputc(c == ' ' ? '_' : c, stdout);
        n++;
    }
    fputc('\n', stdout);
    fprintf(stderr, "diagnostic: %d characters on line 1\n", n);
    c = fgetc(stdin);
    ungetc(c, stdin);
    printf("the second line starts with '%c'\n", c);
    while (fgets(line, sizeof(line), stdin) != NULL) {
        fputs("> ", stdout);
        fputs(line, stdout);
    }
    fflush(stdout);
    fputs("error stream line\n", stderr);
    puts("end of input");
    return 0;
}
