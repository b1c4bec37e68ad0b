/* A function fills an array of its caller one element too far; the callee's own frame
   lies just past that array. */
#include <stdio.h>

void fill(int *cells, int n);

void fill(int *cells, int n)
{
    int i;
    int guard = 0;

    for (i = 0; i < n; i++)
        cells[i] = i + guard;
}

int main(void)
{
    int cells[4];

    fill(cells, 4);
    printf("%d\n", cells[3]);
    fill(cells, 5);
    printf("%d\n", cells[3]);
    return 0;
}
