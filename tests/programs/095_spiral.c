/* Walks a matrix in a spiral, rotates it a quarter turn and prints its diagonals. */
#include <stdio.h>

#define R 4
#define C 5

int main(void)
{
    static int m[R][C], rot[C][R];
    /* The four limits are inclusive and enclose the part not yet walked; each side printed moves
       its limit inwards. */
    int top = 0, bottom = R - 1, left = 0, right = C - 1, i, j, n = 0;

    for (i = 0; i < R; i++)
        for (j = 0; j < C; j++)
            m[i][j] = ++n;
    printf("spiral:");
    while (top <= bottom && left <= right) {
        for (j = left; j <= right; j++)
            printf(" %d", m[top][j]);
        top++;
        for (i = top; i <= bottom; i++)
            printf(" %d", m[i][right]);
        right--;
        /* top has moved since the loop test, so a single remaining row would otherwise be printed
           again backwards. */
        if (top <= bottom) {
            for (j = right; j >= left; j--)
                printf(" %d", m[bottom][j]);
            bottom--;
        }
        /* The same holds for a single remaining column. */
        if (left <= right) {
            for (i = bottom; i >= top; i--)
                printf(" %d", m[i][left]);
            left++;
        }
    }
    printf("\n");
    /* A clockwise turn: row i becomes column R - 1 - i, so 16 from the bottom left corner lands at
       the top left. */
    for (i = 0; i < R; i++)
        for (j = 0; j < C; j++)
            rot[j][R - 1 - i] = m[i][j];
    for (i = 0; i < C; i++) {
        for (j = 0; j < R; j++)
            printf("%4d", rot[i][j]);
        printf("\n");
    }
    printf("diagonal:");
    /* The matrix is not square, so the shorter side ends the walk: 1 7 13 19. */
    for (i = 0; i < R && i < C; i++)
        printf(" %d", m[i][i]);
    printf("\n");
    return 0;
}
