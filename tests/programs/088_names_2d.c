/* A two-dimensional char array of names filled with strcpy, sorted, searched and printed in columns. */
#include <stdio.h>
#include <string.h>

/* Copies names into fixed-width rows, sorts the rows in place and prints them three to a line, in
   columns two wider than the longest name. */
#define COUNT 7
#define WIDTH 12

static char names[COUNT][WIDTH];

void sort_names(char list[][WIDTH], int n)
{
    char tmp[WIDTH];
    int i, j;

    /* After pass i, list[i] holds the smallest of the names from i onwards. */
    for (i = 0; i < n - 1; i++)
        for (j = i + 1; j < n; j++)
            if (strcmp(list[i], list[j]) > 0) {
                strcpy(tmp, list[i]);
                strcpy(list[i], list[j]);
                strcpy(list[j], tmp);
            }
}

int main(void)
{
    static char *source[] = { "Oskar", "Liv", "Henrike", "Aurelio", "Mats", "Zofia", "Bea" };
    int i, longest = 0;

    for (i = 0; i < COUNT; i++) {
        strncpy(names[i], source[i], WIDTH - 1);
        /* strncpy adds no terminator when the source fills the given length, and strlen and strcmp
           need one. */
        names[i][WIDTH - 1] = '\0';
        if ((int) strlen(names[i]) > longest)
            longest = strlen(names[i]);
    }
    sort_names(names, COUNT);
    for (i = 0; i < COUNT; i++)
        printf("%-*s%s", longest + 2, names[i], i % 3 == 2 ? "\n" : "");
    printf("\nfirst letters: ");
    for (i = 0; i < COUNT; i++)
        putchar(names[i][0]);
    printf("\nsecond name, third letter: %c\n", names[1][2]);
    return 0;
}
