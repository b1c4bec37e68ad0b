/* An "else" without its if as a statement of a loop's block: the walk passes over the block
   after it, declarations and all, and goes on with the loop. */
#include <stdio.h>

struct point {
    int x;
    int y;
};

int main(void)
{
    long sum;
    int k;

    sum = 0L;
    for (k = 0; k < 6; k++) {
        if (k % 2 == 0) {
            sum += k;
        } else {
            sum += 10L;
        } else {
            struct outer {
                long w;
                struct point at;
                int x;
            } out;
            out.w = 1000L;
            sum += out.w;
        }
    }
    printf("sum %ld k %d\n", sum, k);
    return 0;
}
