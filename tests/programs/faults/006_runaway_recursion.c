/* Recursion without a base case; each call takes a 512-byte frame. */
#include <stdio.h>

int descend(int n)
{
    char frame[512];

    frame[0] = (char) n;
    return descend(n + 1) + frame[0];
}

int main(void)
{
    printf("%d\n", descend(0));
    return 0;
}
