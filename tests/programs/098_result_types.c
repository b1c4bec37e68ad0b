/*
 * Small functions return a value and leave it to the return statement to convert it to the
 * declared result type. The numeric ones narrow, widen or change the sign of their values, and the
 * pointer ones turn void * or 0 into a typed pointer. main uses the results in comparisons and
 * arithmetic, where a wrong result type would change what is printed.
 */
#include <stdio.h>
#include <stdlib.h>

/* Each function's result takes the type the function declares: numbers are converted,
   pointers take the declared pointer type. */
struct node { int v; struct node *next; };
typedef unsigned char byte;
typedef struct node *link;

static unsigned char as_uchar(int v) { return v; }
static char as_char(int v) { return v; }
static byte as_byte(long v) { return v; }
/* The fraction is dropped towards zero, so 2.75 gives 2 and -2.75 gives -2. */
static int as_int(double d) { return d; }
static unsigned as_unsigned(int v) { return v; }
static long as_long(int v) { return v; }
static unsigned long as_ulong(int v) { return v; }
static double as_double(int v) { return v; }
static char from_uchar(void) { unsigned char u = 255; return u; }
static int from_ulong(void) { unsigned long u = 7; return u; }
static long from_char(void) { char c = 'A'; return c; }
static char *as_chars(void *p) { return p; }
static struct node *as_node(void *p) { return p; }
static link as_link(struct node *n) { return n; }
static int *none(void) { return 0; }

int main(void)
{
    struct node n;
    char text[4];
    void *p;
    n.v = 42;
    n.next = 0;
    text[0] = 'o';
    text[1] = 'k';
    text[2] = 0;
    /* With 8-bit bytes the value is reduced modulo 256: -1 becomes 255 and 300 becomes 44. */
    printf("uchar %d %d %d\n", as_uchar(-1), as_uchar(-1) == 255, as_uchar(300));
    /* Where char is signed and 8 bits wide, 200 usually comes back as -56. */
    printf("char %d %d\n", as_char(200), as_char(300));
    printf("byte %d %d\n", as_byte(-2L), as_byte(65537L));
    printf("int %d %d %d\n", as_int(2.75), as_int(-2.75), as_int(3.0) / 2);
    /* -1 becomes the largest unsigned value, so even half of it is above 100. */
    printf("unsigned %d %d %u\n", as_unsigned(-1) > 0, as_unsigned(-1) / 2 > 100, as_unsigned(7) + 1);
    printf("long %ld %ld\n", as_long(-1), as_long(30000) * 3);
    printf("ulong %d %lu\n", as_ulong(-1) > 0, as_ulong(5) + 1);
    /* The results are double, so 7 / 2 keeps its fraction and gives 3.50. */
    printf("double %.2f %.2f\n", as_double(7) / 2, as_double(-1) / 4);
    /* from_ulong returns int, so 7 - 8 is -1; in unsigned long it would wrap round and not be
       below zero. */
    printf("signed %d %d %ld\n", from_uchar(), from_ulong() - 8 < 0, from_char() * 1000);
    printf("compare %d %d\n", as_uchar(-1) > as_char(-1), as_uchar(128) > 127);
    p = text;
    printf("chars %s %c\n", as_chars(p), as_chars(p)[1]);
    p = &n;
    printf("node %d %d\n", as_node(p)->v, (*as_node(p)).v + 1);
    printf("link %d\n", as_link(&n)->v);
    printf("none %d\n", none() == 0);
    return 0;
}
