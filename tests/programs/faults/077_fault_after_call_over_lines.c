/* In a loop, a statement after a call whose arguments run over lines divides by a
   variable that reaches zero. */
#include <stdio.h>

int main(void)
{
    int k, n = 0;

    for (k = 3; k > -3; k--) {
        printf("%d %d\n",
               k,
               n);
        n += 100 / k;
    }
    return 0;
}
