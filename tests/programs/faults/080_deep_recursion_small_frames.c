/* Recursion without a base case through a function with one parameter and no locals. */
#include <stdio.h>

long down(int n);

long down(int n)
{
    return down(n + 1) + 1L;
}

int main(void)
{
    printf("%ld\n", down(0));
    return 0;
}
