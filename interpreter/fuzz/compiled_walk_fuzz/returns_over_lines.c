/* Returns whose lists start on the line after the return, conditions found false before
   them, and a division by zero in the last return's list on a line of its own. */
#include <stdio.h>

int zero;

int pick(int n)
{
    if (n < 0)
        return
            -n;
    if (n > 100) return n
        - 100;
    if (n == 7)
        return (char)
            n;
    return (long) n * 2;
}

long wide(int n)
{
    if (n < 2)
        return (long) n;
    return wide(n - 1) +
        wide(n - 2);
}

int divide(int n)
{
    return n +
        n / zero;
}

int main(void)
{
    int i, s = 0;
    for (i = -3; i < 120; i += 11)
        s += pick(i);
    printf("%d %ld\n", s, wide(12));
    printf("%d\n", divide(5));
    return 0;
}
