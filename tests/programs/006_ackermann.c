/* The Ackermann function for small arguments, with a call counter and depth tracking. */
#include <stdio.h>

static long calls;
static int depth, max_depth;

/* A(1,1) first needs A(1,0) = A(0,1) = 2, then A(0,2) = 3: 4 calls, depth 3. */
int ackermann(int m, int n)
{
    int result;

    calls++;
    depth++;
    if (depth > max_depth)
        max_depth = depth;
    if (m == 0)
        result = n + 1;
    else if (n == 0)
        result = ackermann(m - 1, 1);
    else
        result = ackermann(m - 1, ackermann(m, n - 1));
    /* The branches meet here instead of returning early, so depth is back at 0 after an outermost
       call. That is why main resets only calls and max_depth. */
    depth--;
    return result;
}

int main(void)
{
    int m, n, a;

    for (m = 0; m <= 2; m++)
        for (n = 0; n <= 3; n++) {
            calls = 0;
            max_depth = 0;
            a = ackermann(m, n);
            printf("A(%d,%d) = %d (%ld calls, depth %d)\n", m, n, a, calls, max_depth);
        }
    calls = 0;
    a = ackermann(3, 2);
    printf("A(3,2) = %d (%ld calls)\n", a, calls);
    return 0;
}
