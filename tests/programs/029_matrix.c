/* Two-dimensional arrays: matrix product, transpose, identity test and row sums. */
#include <stdio.h>

/* Works on square integer matrices whose results go straight into the caller's arrays. main reuses
   c for both products, then fills a separate 4 by 5 grid and sums its rows. */
#define N 3

/* c must not be the same array as a or b, since its cells are overwritten while the inputs are
   still being read. */
void multiply(int a[][N], int b[][N], int c[][N])
{
    int i, j, k;

    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            c[i][j] = 0;
            for (k = 0; k < N; k++)
                c[i][j] += a[i][k] * b[k][j];
        }
}

void transpose(int m[][N])
{
    int i, j, t;

    /* Starting j above the diagonal swaps each pair once; a full range would swap every pair back. */
    for (i = 0; i < N; i++)
        for (j = i + 1; j < N; j++) {
            t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
}

void print_matrix(char *title, int m[][N])
{
    int i, j;

    printf("%s:\n", title);
    for (i = 0; i < N; i++) {
        for (j = 0; j < N; j++)
            printf("%5d", m[i][j]);
        printf("\n");
    }
}

int is_identity(int m[][N])
{
    int i, j;

    /* i == j yields 1 on the diagonal and 0 elsewhere, just the value each cell should have. */
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            if (m[i][j] != (i == j))
                return 0;
    return 1;
}

int main(void)
{
    static int a[N][N] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } };
    static int b[N][N] = { { 9, 8, 7 }, { 6, 5, 4 }, { 3, 2, 1 } };
    static int id[N][N] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    static int c[N][N];
    static int grid[4][5];
    int i, j, sum;

    multiply(a, b, c);
    print_matrix("a * b", c);
    transpose(c);
    print_matrix("transposed", c);
    multiply(a, id, c);
    print_matrix("a * identity", c);
    printf("identity: %d, a: %d\n", is_identity(id), is_identity(a));
    for (i = 0; i < 4; i++)
        for (j = 0; j < 5; j++)
            grid[i][j] = i * 10 + j;
    /* Row i sums to 50 * i + 10, so the rows give 10, 60, 110 and 160. */
    for (i = 0; i < 4; i++) {
        sum = 0;
        for (j = 0; j < 5; j++)
            sum += grid[i][j];
        printf("row %d sum %d\n", i, sum);
    }
    return 0;
}
