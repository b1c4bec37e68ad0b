/* A call through a function pointer that is NULL. */
#include <stdio.h>

static int twice(int v)
{
    return v * 2;
}

int main(void)
{
    int (*op)(int) = twice;
    int i, sum = 0;

    for (i = 0; i < 3; i++) {
        if (i == 2)
            op = NULL;
        sum += op(i);
    }
    printf("%d\n", sum);
    return 0;
}
