/* Fills and wraps the words of standard input into lines of at most 32 columns, then right-justifies. */
#include <stdio.h>
#include <string.h>

#define WIDTH 32

static char line[WIDTH + 1];
static int line_len, lines;

/* Needs s no longer than width, and width no more than WIDTH, so that the widened text fits in
   out. A line with no space has no gap to widen and is printed as it stands. */
void justify(char *s, int width)
{
    char out[WIDTH + 1];
    int gaps = 0, extra, i, j = 0, k, words_left;

    for (i = 0; s[i]; i++)
        if (s[i] == ' ')
            gaps++;
    extra = width - (int) strlen(s);
    words_left = gaps;
    for (i = 0; s[i]; i++) {
        out[j++] = s[i];
        if (s[i] == ' ' && words_left > 0) {
            /* Each gap grows by extra / gaps spaces, and the first extra % gaps of them by one
               more: 5 extra columns over 3 gaps add 2, 2 and 1. */
            for (k = 0; k < extra / gaps + (gaps - words_left < extra % gaps); k++)
                out[j++] = ' ';
            words_left--;
        }
    }
    out[j] = '\0';
    printf("|%s|\n", gaps ? out : s);
}

void flush_line(int last)
{
    /* Keeps empty input from being printed and counted as a line. */
    if (line_len == 0)
        return;
    if (last)
        printf("|%-*s|\n", WIDTH, line);
    else
        justify(line, WIDTH);
    line_len = 0;
    line[0] = '\0';
    lines++;
}

int main(void)
{
    char word[64];
    int n;

    while (scanf("%63s", word) == 1) {
        n = strlen(word);
        /* A longer word is cut, since it could not fit even in an empty line. */
        if (n > WIDTH) {
            word[WIDTH] = '\0';
            n = WIDTH;
        }
        /* The 1 is the space before the word: 26 + 1 + 5 is 32 and still fits. */
        if (line_len > 0 && line_len + 1 + n > WIDTH)
            flush_line(0);
        if (line_len > 0) {
            strcat(line, " ");
            line_len++;
        }
        strcat(line, word);
        line_len += n;
    }
    flush_line(1);
    printf("%d lines\n", lines);
    return 0;
}
