/* The same calls many times over: arguments that go into their frames as they are and
   ones converted to their parameters, library calls, results of the declared type and
   converted ones, bodies the walk runs (a goto) and calls made by the walk (a switch). */
#include <stdio.h>
#include <string.h>
struct P { int x; long y; char c; };
int asint(int v) { return v; }
char aschar(char v) { return v; }
long aslong(long v) { return v; }
double asdouble(double v) { return v; }
long twice(long v) { return v * 2; }
char *skip(char *s) { return s + 1; }
int first(const char *s) { return s[0]; }
struct P bump(struct P p) { p.x++; p.y += 2; p.c++; return p; }
unsigned char low(int v) { return v; }
long widen(int v) { return v; }
int narrow(long v) { return v; }
unsigned asuns(int v) { return v; }
int none(void) { return 7; }
int jumps(int v) { if (v > 2) goto big; return v; big: return v * 10; }
int main(void)
{
    struct P p;
    int i, n = 0;
    long l = 0;
    double d = 0;
    char *s = "abcdef";

    p.x = 1; p.y = 2; p.c = 'a';
    for (i = 0; i < 5; i++) {
        n += asint(i) + aschar(300 + i) + first(s) + low(250 + i) + narrow(l) + none() + jumps(i);
        l += aslong(i) + twice(l + 70000L) + widen(-i) + (long) strlen(skip(s));
        d += asdouble(i);
        p = bump(p);
        if (asuns(-1) > 0)
            n++;
        switch (i) {
        case 3: n += asint(i) + jumps(i) + none(); break;
        default: l += twice(i);
        }
    }
    printf("%d %ld %.1f %d %ld %c %u\n", n, l, d, p.x, p.y, p.c, asuns(-1) > 0u);
    return 0;
}
