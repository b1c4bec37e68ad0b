/* A pointer to a local of a call that has returned, read while the next call's frame
   stands where that local was. */
#include <stdio.h>

static int *address_of_local(void)
{
    int x;

    x = 5;
    return &x;
}

static int peek(int *p, int v)
{
    int here = v;

    return *p + here;
}

int main(void)
{
    int *p;

    p = address_of_local();
    printf("%d\n", peek(p, 1));
    return 0;
}
