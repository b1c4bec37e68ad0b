/* Initialisers of structs that hold arrays and structs: braced lists for array members and
   untagged struct members, the same written flat, tables of such structs, char array
   members, and unions taking their first member. */
#include <stdio.h>

struct S {
    int v;
    int sub[2];
};

struct Q {
    int v;
    struct {
        int a;
        int b;
    } in;
};

struct bug {
    char name[5];
    char code[2];
    int legs;
};

struct point {
    int x;
    int y;
};

struct shape {
    char *label;
    struct point corner[2];
    long area;
};

/* The members share storage, and a braced list without a designator sets the first one, whole. */
union number {
    long whole;
    char bytes[4];
};

struct cell {
    int tag;
    union number n;
};

struct S s = { 1, { 2, 3 } };
struct Q q = { 1, { 2, 3 } };
/* Without inner braces the values go on into the nested struct: v is 4, a is 5 and b is 6. */
struct Q qflat = { 4, 5, 6 };
/* Each element takes three values, so t[1] starts at 4. */
struct S t[2] = { 1, 2, 3, 4, 5, 6 };
/* After the braced element, the three loose values make one more, so u has two elements. */
struct S u[] = { { 7, { 8, 9 } }, 10, 11, 12 };
/* The last entry is written flat: the string fills name, the two letters fill code and 4 goes to
   legs. In the first entry code[1] is left out and so is zero. */
struct bug bugs[] = { { "bugs", { 'c' }, 6 }, { "ant", "x", 6 }, "fly", 'f', 'l', 4 };
/* The flat second entry gives the corners (1,1) and (5,2), and an area of 4. */
struct shape shapes[2] = { { "box", { { 0, 0 }, { 2, 3 } }, 6L }, { "bar", 1, 1, 5, 2, 4L } };
/* The second cell takes 2 as its tag and 5 as whole. */
struct cell cells[] = { { 1, { 70000L } }, 2, 5L };
static struct point line[][2] = { { { 1, 2 }, { 3, 4 } }, { 5, 6, 7, 8 } };

int main(void)
{
    int i, k;
    /* sub[1] is left out of the list and is therefore zero. */
    static struct S inner = { 40, { 41 } };
    struct S local = { 20, { 21, 22 } };
    struct Q mixed[2] = { { 1, { 2, 3 } }, 4, 5, 6 };

    printf("s %d %d %d\n", s.v, s.sub[0], s.sub[1]);
    printf("q %d %d %d, %d %d %d\n", q.v, q.in.a, q.in.b, qflat.v, qflat.in.a, qflat.in.b);
    for (i = 0; i < 2; i++)
        printf("t[%d] %d %d %d\n", i, t[i].v, t[i].sub[0], t[i].sub[1]);
    for (i = 0; i < (int) (sizeof u / sizeof u[0]); i++)
        printf("u[%d] %d %d %d\n", i, u[i].v, u[i].sub[0], u[i].sub[1]);
    /* code may fill both its bytes with no terminator, so it is printed by character, with a dash
       for a zero second byte. */
    for (i = 0; i < (int) (sizeof bugs / sizeof bugs[0]); i++)
        printf("%s %c%c %d\n", bugs[i].name, bugs[i].code[0], bugs[i].code[1] ? bugs[i].code[1] : '-',
               bugs[i].legs);
    for (i = 0; i < 2; i++) {
        printf("%s:", shapes[i].label);
        for (k = 0; k < 2; k++)
            printf(" (%d,%d)", shapes[i].corner[k].x, shapes[i].corner[k].y);
        printf(" %ld\n", shapes[i].area);
    }
    for (i = 0; i < (int) (sizeof cells / sizeof cells[0]); i++)
        printf("cell %d %ld\n", cells[i].tag, cells[i].n.whole);
    for (i = 0; i < 2; i++)
        printf("line %d %d %d %d\n", line[i][0].x, line[i][0].y, line[i][1].x, line[i][1].y);
    printf("inner %d %d %d\n", inner.v, inner.sub[0], inner.sub[1]);
    for (i = 0; i < 2; i++) {
        printf("local %d %d %d\n", local.v, local.sub[0], local.sub[1]);
        printf("mixed %d %d %d %d %d %d\n", mixed[0].v, mixed[0].in.a, mixed[0].in.b, mixed[1].v, mixed[1].in.a,
               mixed[1].in.b);
        /* local and mixed are set up once, before the loop, so the second pass prints these zeros
           instead of 22 and 6. */
        local.sub[1] = 0;
        mixed[1].in.b = 0;
    }
    return 0;
}
