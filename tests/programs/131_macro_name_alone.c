/* A function-like macro's name with no "(" after it is left as it is: here it names a
   variable and a function as well. */
#include <stdio.h>

#define g(y) ((y)+1)
#define twice(v) g(g(v))

int h(int v);

int h(int v)
{
    return v * 3;
}

#define h(v) ((v) + 100)

int main(void)
{
    int g = 5;
    int *p = &g;
    int (*fp)(int);

    printf("%d %d\n", g, g(g));
    printf("%d %d\n", *p + 1, g (g) * 2);
    fp = h;
    printf("%d %d %d\n", h(1), fp(1), (h)(2));
    printf("%d\n", twice(3));
    return 0;
}
