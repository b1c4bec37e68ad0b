/* Two-dimensional char arrays filled from string literals: static and automatic, with and
   without the first dimension, rows shorter than their room and rows that fill it. */
#include <stdio.h>
#include <string.h>

static char g[2][4] = { "ab", "cd" };
static char h[2][4] = { "ab", "cde" };
/* The list sets the number of rows, here three. */
static char days[][4] = { "Mon", "Tue", "Wed" };
static char grid[2][2][3] = { { "ab", "c" }, { "de", "f" } };
/* The third row has no literal and is all zero, so it prints as an empty string of length 0. */
static char keys[3][5] = { "one", "two" };
static char braced[4] = { "xyz" };
/* The rows have no room for a terminator, so main prints them one character at a time instead of
   with %s. */
static char full[3][3] = { { 'a', 'b', 'c' }, { 'd', 'e', 'f' }, { 'g', 'h', 'i' } };

/* The row length of 6 must match the arrays passed in, since it sets the step from one row to the
   next; n gives the number of rows. */
static void show(char rows[][6], int n)
{
    int i;

    for (i = 0; i < n; i++)
        printf("[%s]", rows[i]);
    printf("\n");
}

int main(void)
{
    int i, k;

    printf("[%s] [%s]\n", g[0], g[1]);
    printf("[%s] [%s]\n", h[0], h[1]);
    for (i = 0; i < 3; i++)
        printf("%s%c", days[i], i < 2 ? ' ' : '\n');
    printf("%s %s %s %s\n", grid[0][0], grid[0][1], grid[1][0], grid[1][1]);
    printf("[%s] [%s] [%s] %d\n", keys[0], keys[1], keys[2], (int) strlen(keys[2]));
    printf("[%s]\n", braced);
    for (i = 0; i < 3; i++)
        for (k = 0; k < 3; k++)
            putchar(full[i][k]);
    putchar('\n');
    for (i = 0; i < 2; i++) {
        /* Filled again on each pass, so the second pass also starts with ann and not Ann. */
        char n[][6] = { "ann", "bob" };
        char m[2][6] = { "cy", "dora" };
        char word[] = { "eve" };

        show(n, 2);
        show(m, 2);
        printf("%s %d\n", word, (int) strlen(word));
        n[0][0] = 'A';
        m[1][0] = 'D';
        show(n, 2);
        show(m, 2);
    }
    return 0;
}
