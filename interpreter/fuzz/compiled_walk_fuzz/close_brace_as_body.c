/* A "}" taken as the body of an if: the walk reads it and goes on in the block. */
#include <stdio.h>
int main(void)
{
    int i, total = 0;
    for (i = 0; i < 4; i++) {
        total += i;
        if (i > 0)

    }printf("total %d i %d\n", total, i);
    return 0;
}
