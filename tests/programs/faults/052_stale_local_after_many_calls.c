/* A pointer to a local of a call that has returned, read after so many calls that every
   selector has been used once: the freed ones come back, but not the one it points into. */
#include <stdio.h>

static int *address_of_local(void)
{
    int x;

    x = 5;
    return &x;
}

static int identity(int a)
{
    return a;
}

int main(void)
{
    long i;
    int *p;
    int sum = 0;

    for (i = 0L; i < 65600L; i++)
        sum += identity(1) - 1;
    p = address_of_local();
    sum += identity(7);
    printf("%d\n", sum);
    printf("%d\n", *p);
    return 0;
}
