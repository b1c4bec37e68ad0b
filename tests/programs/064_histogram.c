/* Letter frequencies of standard input as a horizontal histogram of stars. */
#include <stdio.h>

/* Counts letters without regard to case and prints a bar for each one found, the most frequent
   getting 40 stars. */
static int counts[26];

int main(void)
{
    int c, i, j, total = 0, most = 0;

    while ((c = getchar()) != EOF) {
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        if (c >= 'a' && c <= 'z') {
            counts[c - 'a']++;
            total++;
        }
    }
    for (i = 0; i < 26; i++)
        if (counts[i] > most)
            most = counts[i];
    for (i = 0; i < 26; i++) {
        if (counts[i] == 0)
            continue;
        printf("%c %3d ", 'a' + i, counts[i]);
        /* The division rounds down, so with most at 100 a count of 2 gets no star. Skipping zero
           counts ensures most is not 0 here. */
        for (j = 0; j < counts[i] * 40 / most; j++)
            putchar('*');
        printf("\n");
    }
    printf("%d letters\n", total);
    return 0;
}
