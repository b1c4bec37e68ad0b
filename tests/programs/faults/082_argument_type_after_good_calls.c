/* The same function called with the right argument types, then with a pointer for its
   int parameter. */
#include <stdio.h>

int twice(int v);

int twice(int v)
{
    return v * 2;
}

int main(void)
{
    int i, sum = 0;
    int cells[2];

    cells[0] = 3;
    for (i = 0; i < 4; i++)
        sum += twice(i);
    sum += twice(cells);
    printf("%d\n", sum);
    return 0;
}
