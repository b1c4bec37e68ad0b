/* printf %s and %c with widths, precisions, * arguments, %% and sprintf into a buffer. */
#include <stdio.h>
#include <string.h>

/* Formats words of several lengths, the empty one included, then prints the character counts that
   sprintf and printf return. */
int main(void)
{
    static char *words[] = { "a", "tree", "interpreter", "" };
    char buf[80];
    int i, n;

    for (i = 0; i < 4; i++)
        printf("[%s] [%8s] [%-8s] [%.3s] [%8.2s] [%-*s]\n", words[i], words[i], words[i],
               words[i], words[i], 6, words[i]);
    printf("[%c] [%3c] [%-3c] [%c%c%c]\n", 'x', 'y', 'z', 65, 66, 67);
    printf("100%% sure, tab[\t], quote[\"], backslash[\\], octal[\101], hex[\x42]\n");
    /* The count leaves out the terminating null, so it equals strlen(buf). */
    n = sprintf(buf, "%s-%05d-%c-%.1f", "id", 42, 'Q', 2.25);
    printf("sprintf wrote %d characters: %s (strlen %d)\n", n, buf, (int) strlen(buf));
    n = printf("counted\n");
    printf("printf returned %d\n", n);
    /* The star takes the 4 as precision, which caps the characters read from the string: trun is
       printed. */
    printf("%.*s|\n", 4, "truncate me");
    return 0;
}
