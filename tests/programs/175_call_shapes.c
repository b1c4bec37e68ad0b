/* Calls of named functions with parameters of every kind, made again and again from the
   same places and from several places, in loops, conditions and nested arguments. */
#include <stdio.h>

/* Passes chars, longs, doubles, structs and pointers to small functions and adds most results into
   one sum in main. The loop carries c and p from pass to pass by assigning the returned values,
   since shift and moved change just their own copies. */
struct point {
    int x;
    long y;
};

char shift(char c, int by);
long mix(char c, int i, long l, double d);
struct point moved(struct point p, int dx);
int total(int *cells, int n);
int count_down(int n);
void *same(void *p);
unsigned char low(unsigned char u);

char shift(char c, int by)
{
    return (char) (c + by);
}

long mix(char c, int i, long l, double d)
{
    return (long) c + i + l + (long) (d * 2.0);
}

struct point moved(struct point p, int dx)
{
    p.x += dx;
    p.y -= dx;
    return p;
}

int total(int *cells, int n)
{
    int i, sum = 0;

    for (i = 0; i < n; i++)
        sum += cells[i];
    return sum;
}

int count_down(int n)
{
    if (n <= 0)
        return 0;
    return 1 + count_down(n - 1);
}

void *same(void *p)
{
    return p;
}

unsigned char low(unsigned char u)
{
    return u;
}

int main(void)
{
    int i, cells[5];
    long sum = 0L;
    struct point p;
    char c = 'a';

    p.x = 1;
    p.y = 100L;
    for (i = 0; i < 5; i++)
        cells[i] = i * i;
    for (i = 0; i < 4; i++) {
        c = shift(c, i);
        sum += mix(c, i, 70000L * i, 1.25 * i);
        p = moved(p, i);
        sum += total(cells, i + 1);
        /* The argument is reduced modulo 256 on its way into low: the four passes give 254, 255, 0
           and 1, so nothing is added when i is 2. */
        if (count_down(i) == i && low(i + 254) != 0)
            sum += low(i + 254);
        /* On the first pass 'A' + 300 is 365, which an 8-bit char holds as 109. */
        sum += mix(shift('A', 300 + i), total(cells, 5), (long) count_down(3), 0.5);
        if (same(cells) != (void *) cells)
            printf("lost the pointer\n");
    }
    printf("%c %ld %d %ld\n", c, sum, p.x, p.y);
    i = 511;
    printf("%d %d\n", shift(127, 1) < 0, (int) low(i));
    return 0;
}
