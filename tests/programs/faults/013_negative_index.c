/* Reads the element before the start of an array. */
#include <stdio.h>

int values[4] = { 10, 20, 30, 40 };

int sum_back(int from)
{
    int i, s = 0;

    for (i = from; i >= -1; i--)
        s += values[i];
    return s;
}

int main(void)
{
    printf("%d\n", sum_back(3));
    return 0;
}
