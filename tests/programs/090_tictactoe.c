/* Tic-tac-toe on a 3x3 char board: moves from standard input, win and draw detection. */
#include <stdio.h>

/* A space marks a free square; any other value is the mark of the player who took it. */
static char board[3][3];

void clear_board(void)
{
    int r, c;

    for (r = 0; r < 3; r++)
        for (c = 0; c < 3; c++)
            board[r][c] = ' ';
}

void draw(void)
{
    int r;

    for (r = 0; r < 3; r++) {
        printf(" %c | %c | %c\n", board[r][0], board[r][1], board[r][2]);
        if (r < 2)
            printf("---+---+---\n");
    }
}

/* Returns the mark that fills a line, or a space when no line is complete. Each test first rules
   out a space, so that three free squares do not count as a line. */
char winner(void)
{
    int i;

    for (i = 0; i < 3; i++) {
        if (board[i][0] != ' ' && board[i][0] == board[i][1] && board[i][1] == board[i][2])
            return board[i][0];
        if (board[0][i] != ' ' && board[0][i] == board[1][i] && board[1][i] == board[2][i])
            return board[0][i];
    }
    /* Both diagonals pass through the centre, so one test that it is taken covers the two of them. */
    if (board[1][1] != ' ' && ((board[0][0] == board[1][1] && board[1][1] == board[2][2]) ||
                               (board[0][2] == board[1][1] && board[1][1] == board[2][0])))
        return board[1][1];
    return ' ';
}

int main(void)
{
    int row, col, moves = 0, game = 1;
    char player = 'X', w;

    clear_board();
    printf("game %d\n", game);
    while (scanf("%d %d", &row, &col) == 2) {
        /* A negative row starts a new game; its column must still be given but is not used. */
        if (row < 0) {
            clear_board();
            moves = 0;
            player = 'X';
            printf("game %d\n", ++game);
            continue;
        }
        /* The range tests come before the board lookup, so that || stops before a bad index is
           used. An illegal move leaves the turn with the same player. */
        if (row > 2 || col < 0 || col > 2 || board[row][col] != ' ') {
            printf("%c: illegal move %d %d\n", player, row, col);
            continue;
        }
        board[row][col] = player;
        moves++;
        w = winner();
        /* The winner is looked at before the draw, so a ninth move that completes a line counts as
           a win. */
        if (w != ' ' || moves == 9) {
            draw();
            if (w != ' ')
                printf("%c wins after %d moves\n", w, moves);
            else
                printf("draw\n");
        }
        player = player == 'X' ? 'O' : 'X';
    }
    return 0;
}
