/* Conway's game of life on a small wrapping board: a glider and a blinker over a few generations. */
#include <stdio.h>

/* Prints a board and advances it by one generation in turn, counting live cells around each
   position to decide its next state. Cells hold 0 or 1, which lets show add them up. */
#define ROWS 8
#define COLS 10

static char board[ROWS][COLS], next[ROWS][COLS];

int neighbours(int r, int c)
{
    int dr, dc, n = 0;

    /* Adding ROWS or COLS before the remainder keeps indexes from going negative: row -1 becomes
       7. */
    for (dr = -1; dr <= 1; dr++)
        for (dc = -1; dc <= 1; dc++)
            if ((dr != 0 || dc != 0) && board[(r + dr + ROWS) % ROWS][(c + dc + COLS) % COLS])
                n++;
    return n;
}

void step(void)
{
    int r, c, n;

    for (r = 0; r < ROWS; r++)
        for (c = 0; c < COLS; c++) {
            n = neighbours(r, c);
            /* Goes to a second array because the cells still to be counted need the old
               generation. */
            next[r][c] = n == 3 || (n == 2 && board[r][c]);
        }
    for (r = 0; r < ROWS; r++)
        for (c = 0; c < COLS; c++)
            board[r][c] = next[r][c];
}

void show(int generation)
{
    int r, c, alive = 0;

    printf("generation %d\n", generation);
    for (r = 0; r < ROWS; r++) {
        for (c = 0; c < COLS; c++) {
            putchar(board[r][c] ? '#' : '.');
            alive += board[r][c];
        }
        putchar('\n');
    }
    printf("%d alive\n", alive);
}

int main(void)
{
    int g;

    board[0][1] = board[1][2] = board[2][0] = board[2][1] = board[2][2] = 1;
    board[5][6] = board[5][7] = board[5][8] = 1;
    for (g = 0; g <= 4; g++) {
        /* Shown before the step, so generation 0 is the starting board. */
        show(g);
        step();
    }
    return 0;
}
