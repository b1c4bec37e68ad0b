/* A call with too few arguments, reached on the third pass of a loop after two calls
   of the same function that were right. */
#include <stdio.h>

int add(int a, int b);

int add(int a, int b)
{
    return a + b;
}

int main(void)
{
    int i, sum = 0;

    for (i = 0; i < 3; i++) {
        sum += add(i, 1);
        if (i == 2)
            sum += add(i);
    }
    printf("%d\n", sum);
    return 0;
}
