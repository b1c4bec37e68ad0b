/* Structs passed and returned by value, and struct assignment: copies stay independent. */
#include <stdio.h>

/* Does integer vector arithmetic on structs passed and returned by value. main prints the
   originals after scaling and after changing an assigned copy, to show that they keep their
   values. */
struct vec {
    int x, y;
};

struct vec add(struct vec a, struct vec b)
{
    struct vec r;

    r.x = a.x + b.x;
    r.y = a.y + b.y;
    return r;
}

struct vec scale(struct vec v, int k)
{
    /* v is already a copy, so it can be changed and returned. */
    v.x *= k;
    v.y *= k;
    return v;
}

int dot(struct vec a, struct vec b)
{
    return a.x * b.x + a.y * b.y;
}

int main(void)
{
    struct vec a, b, c;

    a.x = 3;
    a.y = 4;
    b.x = -1;
    b.y = 2;
    c = add(a, b);
    printf("a + b = (%d, %d)\n", c.x, c.y);
    c = scale(a, 3);
    printf("3a = (%d, %d), a still (%d, %d)\n", c.x, c.y, a.x, a.y);
    printf("a . b = %d\n", dot(a, b));
    b = a;
    b.x = 100;
    printf("after b = a; b.x = 100: a = (%d, %d), b = (%d, %d)\n", a.x, a.y, b.x, b.y);
    /* b is (100, 4) by now, so this prints 6 + 200 = 206 and 4 + 4 = 8. */
    printf("chained: (%d, %d)\n", add(add(a, a), scale(b, 2)).x, add(a, b).y);
    return 0;
}
