/* A switch-driven state machine that strips C comments and counts strings from standard input. */
#include <stdio.h>

/* Copies standard input to standard output one character at a time, putting one space where a
   closed comment stood, and prints totals at the end. The state remembers what the current
   character alone cannot tell, such as a slash still waiting for its partner. Comment marks inside
   a string are copied like other text. */
enum state { CODE, SLASH, COMMENT, STAR, STRING, ESCAPE };

int main(void)
{
    enum state s = CODE;
    int c, comments = 0, strings = 0, kept = 0;

    while ((c = getchar()) != EOF) {
        switch (s) {
        case CODE:
            if (c == '/')
                s = SLASH;
            else {
                if (c == '"') {
                    s = STRING;
                    strings++;
                }
                putchar(c);
                kept++;
            }
            break;
        case SLASH:
            if (c == '*') {
                s = COMMENT;
                comments++;
            } else {
                /* CODE held the slash back without printing it, so it goes out here with its
                   follower and both are counted: a/b comes through whole. */
                putchar('/');
                putchar(c);
                kept += 2;
                s = c == '"' ? STRING : CODE;
            }
            break;
        case COMMENT:
            if (c == '*')
                s = STAR;
            break;
        case STAR:
            if (c == '/') {
                s = CODE;
                putchar(' ');
            } else if (c != '*')
                s = COMMENT;
            break;
        case STRING:
            putchar(c);
            kept++;
            if (c == '\\')
                s = ESCAPE;
            else if (c == '"')
                s = CODE;
            break;
        case ESCAPE:
            /* Copied without being examined, so an escaped quote does not end the string. */
            putchar(c);
            kept++;
            s = STRING;
            break;
        }
    }
    printf("\n%d comments, %d strings, %d characters kept\n", comments, strings, kept);
    return 0;
}
