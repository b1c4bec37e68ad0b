/* Named integer objects cast to char, int and long of both signs, returned, passed on and
   taken by operators: 16-bit wrap, sign and zero extension; then a recursion returning
   casts that runs out of stack. */
#include <stdio.h>

static long g = 70000L;
static unsigned char uc = 200;

long widen(int n)
{
    if (n < 2)
        return (long) n;
    return (long) n * 1000;
}

int narrow(long v)
{
    return (int) v;
}

unsigned char low(int v)
{
    return (unsigned char) v;
}

long deep(int n)
{
    if (n == 0)
        return (long) n;
    return deep(n - 1) + (long) n;
}

int main(void)
{
    int i, neg = -7, top = 32767;
    unsigned u = 65535u;
    char c = -1;
    long sum = 0;

    for (i = -3; i < 40; i += 7) {
        sum += widen(i);
        printf("%ld %d %d %u\n", widen(i), narrow(g + i), (int) low(i * 37), (unsigned) c);
    }
    printf("%ld %ld %d %d\n", (long) u, (long) neg, (char) top, (char) uc);
    printf("%lu %u %d %ld\n", (unsigned long) neg, (unsigned) neg, (int) g, (long) c);
    printf("%ld %ld\n", sum, deep(100));
    printf("%ld\n", deep(30000));
    return 0;
}
