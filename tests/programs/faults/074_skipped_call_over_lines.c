/* An if whose closing parenthesis is missing after a call whose arguments stand on a line
   of their own: the first pass skips the call, and the error names the arguments' line. */
#include <stdio.h>

int bump(int a)
{
    return a + 1;
}

int main(void)
{
    int i, n;

    n = 0;
    for (i = 0; i < 3; i++) {
        if (i % 5 == 0 || bump(
                              i + 1);
            n++;
    }
    printf("%d\n", n);
    return 0;
}
