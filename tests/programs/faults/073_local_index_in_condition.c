/* A called function tests the elements of its own array in an if condition, with a loop
   that runs one element past its end. */
#include <stdio.h>

int count_set(int n);

int count_set(int n)
{
    char seen[6];
    int i, set = 0;

    for (i = 0; i < 6; i++)
        seen[i] = (char) (i % n == 0);
    for (i = 0; i <= 6; i++)
        if (seen[i])
            set++;
    return set;
}

int main(void)
{
    printf("%d\n", count_set(2));
    return 0;
}
