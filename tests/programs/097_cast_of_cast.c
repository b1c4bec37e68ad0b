#include <stdio.h>

/* A cast applied to a cast: the outer cast gives the type, in every place an expression
   stands, whether it runs once or again and again in a loop. */
static long scaled(int c)
{
    return (long) (int) c * 1000;
}

static double third(int c)
{
    return (double) (int) c / 3;
}

static int low_byte(int v)
{
    return (int) (unsigned char) (long) v;
}

int main(void)
{
    int c = 1000;
    int i;
    long v = 0;
    double d = 0.0;
    unsigned char small;
    v = (long) (int) c * 1000;
    printf("%ld\n", v);
    d = (double) (int) c / 3;
    printf("%f\n", d);
    printf("%ld %ld\n", (long) (int) -1, (long) (char) (int) 300);
    printf("%ld %f %d\n", scaled(c), third(c), low_byte(-2));
    if ((long) (int) c * 1000 > 32767L)
        printf("condition long\n");
    if ((unsigned char) (char) -1 == 255)
        printf("condition unsigned\n");
    v = 0;
    d = 0.0;
    for (i = 1; i <= 4; i++) {
        v += (long) (int) c * i;
        d += (double) (long) i / 2;
        small = (unsigned char) (int) (i * 100);
        printf("%d: %ld %.2f %d %d\n", i, v, d, small, (int) (char) (long) (i * 100));
    }
    while ((long) (int) c * 100 > 32767L) {
        c = (int) (long) c / 2;
    }
    printf("%d %d\n", c, (int) (double) (long) c / 3);
    return 0;
}
