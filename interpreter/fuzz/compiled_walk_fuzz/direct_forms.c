/* Loops and statements over plain integer objects and elements of every width and sign:
   comparisons, "!", truth, stores, compound assignments and steps, with wrap-around. */
#include <stdio.h>

int grid[16];
char marks[16];
unsigned char bytes[4] = {0, 200, 0, 1};
long totals[3];
static long sum = 2147483600L;

int scan(int limit, long step, char bias)
{
    /* Keeps its value between calls, so a result also depends on how many scans ran before it. */
    static int calls;
    int i, n = 0;
    calls++;
    for (i = 0; i < limit; i += 3) {
        if (!marks[i]) n++;
        if (i >= bias) n += 2;
        if (step > i) n += 4;
    }
    while (limit > 0) limit -= 5;
    /* scan(16, 5L, 4) arrives here with n at 18 and limit at -4, which gives 1796 plus calls. */
    return n * 100 + limit + calls;
}

int main(void)
{
    int i, j, top = 32767, neg = -9;
    unsigned u = 65534u;
    long big = 2147483647L;
    char c = 126;
    for (i = 0; i < 16; i++) grid[i] = i * i;
    for (i = 2; i < 16; i++)
        if (!marks[i])
            for (j = i + i; j < 16; j += i)
                marks[j] = 1;
    for (i = 0; i < 3; i++) totals[i] = big;
    for (i = 0; i < 4; i++)
        if (!bytes[i]) neg--;
    /* Wraps to -32768, whose low byte is 0, so storing top in marks[0] below leaves that element
       clear. */
    top++;
    big += 1;
    c++;
    c++;
    u++;
    ++u;
    sum += 100;
    totals[1] = c;
    grid[3] = neg;
    marks[0] = top;
    i = 70000L;
    j = c;
    neg <<= 3;
    neg >>= 1;
    neg ^= 0x5A;
    top /= 7;
    top %= 11;
    while (u) u--;
    /* c enters at -128 and the first step wraps it to 127, so zero is reached after 128 steps. */
    do c--; while (c != 0);
    printf("%d %d %d %ld %d %u %ld %ld %d %d\n", top, neg, c, big, marks[0], u, sum, totals[1], i, j);
    printf("%d %d %d\n", scan(16, 5L, 4), scan(9, -1L, -3), grid[3] + grid[15]);
    return 0;
}
