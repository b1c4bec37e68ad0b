/* The N-queens puzzle by backtracking: prints the boards for 6 and counts solutions up to 8. */
#include <stdio.h>

/* Puts one queen in each row, with column[r] as her position, and goes one row deeper for each
   column that fits. The array limits n to 10, and solutions must be cleared before each search. */
static int column[10];
static int solutions;

int safe(int row, int col)
{
    int r;

    /* Queens share a diagonal when their row and column distances match: row 0, column 2 attacks
       row 2, column 4. */
    for (r = 0; r < row; r++)
        if (column[r] == col || column[r] - col == row - r || col - column[r] == row - r)
            return 0;
    return 1;
}

void print_board(int n)
{
    int r, c;

    for (r = 0; r < n; r++) {
        for (c = 0; c < n; c++)
            putchar(column[r] == c ? 'Q' : '.');
        putchar('\n');
    }
    putchar('\n');
}

void place(int row, int n, int show)
{
    int col;

    if (row == n) {
        solutions++;
        if (show)
            print_board(n);
        return;
    }
    for (col = 0; col < n; col++)
        if (safe(row, col)) {
            /* Needs no undoing, because safe looks only at the rows above and the next try
               overwrites it. */
            column[row] = col;
            place(row + 1, n, show);
        }
}

int main(void)
{
    int n;

    solutions = 0;
    place(0, 6, 1);
    printf("6 queens: %d solutions\n", solutions);
    for (n = 1; n <= 8; n++) {
        solutions = 0;
        place(0, n, 0);
        printf("%d queens: %d\n", n, solutions);
    }
    return 0;
}
