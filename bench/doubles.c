/* Benchmark of double arithmetic: a Mandelbrot set count and a numerical integral. */
#include <stdio.h>

#define COLUMNS 160
#define ROWS 80
#define DEPTH 1000
#define STEPS 30000

long mandelbrot(void);
double integrate(int steps);

/* Counts the iterations over a grid of points, each until it escapes or DEPTH is reached. */
long mandelbrot(void)
{
    double cx, cy, x, y, xx, yy;
    long total;
    int row, column, n;

    total = 0L;
    for (row = 0; row < ROWS; row++) {
        cy = -1.25 + 2.5 * row / ROWS;
        for (column = 0; column < COLUMNS; column++) {
            cx = -2.0 + 2.75 * column / COLUMNS;
            x = 0.0;
            y = 0.0;
            for (n = 0; n < DEPTH; n++) {
                xx = x * x;
                yy = y * y;
                if (xx + yy > 4.0)
                    break;
                y = 2.0 * x * y + cy;
                x = xx - yy + cx;
            }
            total += n;
        }
    }
    return total;
}

/* Simpson's rule for the integral of 4 / (1 + x * x) from 0 to 1, which is pi. */
double integrate(int steps)
{
    double h, x, sum;
    int i;

    h = 1.0 / steps;
    sum = 4.0 + 2.0;
    for (i = 1; i < steps; i++) {
        x = i * h;
        sum += (i % 2 == 1 ? 4.0 : 2.0) * (4.0 / (1.0 + x * x));
    }
    return sum * h / 3.0;
}

int main(void)
{
    printf("mandelbrot %dx%d depth %d: %ld iterations\n", COLUMNS, ROWS, DEPTH, mandelbrot());
    printf("integral with %d steps: %.9f\n", STEPS, integrate(STEPS));
    return 0;
}
