/* Calls that end the run: an argument too many, a pointer into a returned frame, and a
   recursion whose frames fill the data space; a mutation reaches each of them. */
#include <stdio.h>

int add(int a, int b) { return a + b; }

int *local_address(void)
{
    int x = 1;

    return &x;
}

int descend(int n)
{
    char frame[400];

    frame[0] = 1;
    if (n < 0)
        return add(n, 1, 2);
    return descend(n + 1) + frame[0];
}

int main(void)
{
    int *p;

    p = local_address();
    printf("%d\n", add(1, 2));
    if (add(0, 0))
        return *p;
    return descend(0);
}
