/* Counts characters, words and lines of standard input, and the longest line. */
#include <stdio.h>

/* Counts standard input in a single pass, one character at a time. words rises at the first
   character after white space, and length restarts at each newline. */
int main(void)
{
    /* c is an int so that EOF stays distinct from any character read. */
    int c, chars = 0, words = 0, lines = 0, in_word = 0, length = 0, longest = 0;
    int digits = 0, blanks = 0;

    while ((c = getchar()) != EOF) {
        chars++;
        if (c == '\n') {
            lines++;
            if (length > longest)
                longest = length;
            length = 0;
        } else
            length++;
        if (c >= '0' && c <= '9')
            digits++;
        if (c == ' ' || c == '\n' || c == '\t') {
            blanks++;
            in_word = 0;
        } else if (!in_word) {
            in_word = 1;
            words++;
        }
    }
    printf("lines %d, words %d, characters %d\n", lines, words, chars);
    printf("digits %d, white space %d, longest line %d\n", digits, blanks, longest);
    return 0;
}
