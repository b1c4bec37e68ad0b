/* Solves a linear system by Gaussian elimination with partial pivoting; computes a determinant. */
#include <stdio.h>
#include <math.h>

/* Solves N equations by reducing the matrix to upper triangular form and then finding the unknowns
   from the last one back. Column N holds the right-hand sides, and solve overwrites the matrix it
   is given. The determinant is written out for three rows and does not adapt to another N. */
#define N 3

double determinant(double m[][N])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
         - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
         + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

int solve(double a[][N + 1], double x[])
{
    int i, j, k, pivot;
    double t, factor;

    for (i = 0; i < N; i++) {
        pivot = i;
        /* Dividing by the largest entry keeps each factor at 1 or below in size, which limits
           rounding errors. */
        for (k = i + 1; k < N; k++)
            if (fabs(a[k][i]) > fabs(a[pivot][i]))
                pivot = k;
        /* No remaining row can eliminate this column, so x is left unfilled. */
        if (fabs(a[pivot][i]) < 1e-12)
            return 0;
        /* Column N is swapped too, keeping each right-hand side with its equation. */
        for (j = 0; j <= N; j++) {
            t = a[i][j];
            a[i][j] = a[pivot][j];
            a[pivot][j] = t;
        }
        for (k = i + 1; k < N; k++) {
            factor = a[k][i] / a[i][i];
            for (j = i; j <= N; j++)
                a[k][j] -= factor * a[i][j];
        }
    }
    /* Each unknown needs those after it, so the order must be backwards. */
    for (i = N - 1; i >= 0; i--) {
        x[i] = a[i][N];
        for (j = i + 1; j < N; j++)
            x[i] -= a[i][j] * x[j];
        x[i] /= a[i][i];
    }
    return 1;
}

int main(void)
{
    static double m[N][N] = { { 2.0, -1.0, 0.0 }, { -1.0, 2.0, -1.0 }, { 0.0, -1.0, 2.0 } };
    static double sys[N][N + 1] = { { 2.0, 1.0, -1.0, 8.0 }, { -3.0, -1.0, 2.0, -11.0 },
                                    { -2.0, 1.0, 2.0, -3.0 } };
    static double singular[N][N + 1] = { { 1.0, 2.0, 3.0, 1.0 }, { 2.0, 4.0, 6.0, 2.0 },
                                         { 1.0, 0.0, 1.0, 0.0 } };
    double x[N];
    int i;

    printf("det = %.4f\n", determinant(m));
    if (solve(sys, x))
        for (i = 0; i < N; i++)
            printf("x%d = %8.4f\n", i, x[i]);
    /* The second row is twice the first, so elimination leaves a row of zeros and the result is 0. */
    printf("singular system solved: %d\n", solve(singular, x));
    return 0;
}
