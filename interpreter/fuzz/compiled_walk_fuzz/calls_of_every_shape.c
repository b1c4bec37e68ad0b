/* Calls with arguments and results of every type, converted to the parameters and to the
   return types, through pointers, inside conditions and arguments, and frames whose
   bytes the next call takes again. */
#include <stdio.h>

struct pair {
    int x;
    long y;
    char tag;
};

char next_char(char c) { return c + 1; }
unsigned char low_byte(unsigned char b) { return b; }
int as_int(int v) { return v; }
unsigned as_unsigned(unsigned v) { return v; }
long as_long(long v) { return v; }
double half(double d) { return d / 2; }
char *skip(char *s) { return s + 1; }
/* The return type decides the value: 300 does not fit a char and leaves 44, just as 70000L leaves
   4464 in a 16-bit int and 2.75 leaves 2. */
char wraps(void) { return 300; }
int narrows(void) { return 70000L; }
int truncates(void) { return 2.75; }

/* Works on its own copy: given x 3 and y 40000, it returns x -25536, y 3 and tag 'b', while the
   caller's p.x stays 3. */
struct pair swap(struct pair p)
{
    long t = p.x;

    p.x = (int) p.y;
    p.y = t;
    p.tag++;
    return p;
}

int square(int v) { return v * v; }
int apply(int (*f)(int), int v) { return f(v); }
int count_down(int *p) { return --*p; }
int add(int a, int b) { return a + b; }

int fill(void)
{
    int a[20];
    int i;

    for (i = 0; i < 20; i++)
        a[i] = i + 1;
    return a[19];
}

int unset(int k)
{
    int z;

    return z + k;
}

int main(void)
{
    struct pair p, q;
    int (*fp)(int) = square;
    int n = 4, s = 0;
    long l = 70000L;
    unsigned u = 65535u;

    p.x = 3;
    p.y = 40000L;
    p.tag = 'a';
    q = swap(p);
    printf("%c %d %d %u %ld %.2f %s\n", next_char('a'), low_byte(200), as_int(l), as_unsigned(-1), as_long(u),
           half(5.0), skip("xyz"));
    printf("%d %d %d %d %ld %c %d\n", wraps(), narrows(), truncates(), q.x, q.y, q.tag, p.x);
    printf("%d %d %d\n", fp(3), (*fp)(4), apply(square, 5));
    /* n falls before the body reads it, so the passes add 4, 3 and 2, and the loop ends with n at
       0 and s at 9. */
    while (count_down(&n) > 0)
        s = add(s, add(n, 1));
    if (add(2, 2) == 4 && add(s, 0))
        s = add(add(1, 2), add(3, s));
    fill();
    printf("%d %d %d\n", s, n, unset(0));
    /* s is 15 here, 3 plus 12, so the run ends with value 0. */
    return add(s, -15);
}
