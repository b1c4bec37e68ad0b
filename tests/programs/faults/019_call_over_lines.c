/* A call whose arguments run over two lines, then an overrun in the same statement on a
   late pass: the statement goes on from the line of the call. */
#include <stdio.h>

static int cells[3];

int twice(int a, int b);

int twice(int a, int b)
{
    return a + b;
}

int main(void)
{
    int i, s = 0;

    for (i = 0; i < 5; i++)
        s += twice(i,
                   i) + cells[i];
    printf("%d\n", s);
    return 0;
}
