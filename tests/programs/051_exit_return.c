/* The exit status comes from main's return value: here 3, after a little work. */
#include <stdio.h>

int classify(int n)
{
    if (n < 0)
        return 1;
    if (n == 0)
        return 2;
    return 3;
}

int main(void)
{
    int status = classify(42);

    printf("returning %d from main\n", status);
    return status;
}
