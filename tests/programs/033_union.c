/* A tagged union holding an int, a double or a string, and a union viewing an int as two bytes. */
#include <stdio.h>

/* Stores values of different types in shared memory, with tag recording which member is current.
   Code that stores a member must set tag to match, since print_value chooses what to read by tag
   alone. A second union shows the bytes of a short. */
enum kind { K_INT, K_REAL, K_TEXT };

struct value {
    enum kind tag;
    union {
        int i;
        double d;
        char *s;
    } u;
};

union word {
    short whole;
    unsigned char bytes[2];
};

void print_value(struct value *v)
{
    switch (v->tag) {
    case K_INT:
        printf("int %d\n", v->u.i);
        break;
    case K_REAL:
        printf("real %.3f\n", v->u.d);
        break;
    case K_TEXT:
        printf("text \"%s\"\n", v->u.s);
        break;
    }
}

int main(void)
{
    static struct value values[4];
    union word w;
    int i;

    values[0].tag = K_INT;
    values[0].u.i = 42;
    values[1].tag = K_REAL;
    values[1].u.d = 2.718281828;
    values[2].tag = K_TEXT;
    values[2].u.s = "union member";
    /* The copy includes tag, so only the number needs changing. */
    values[3] = values[0];
    values[3].u.i = -7;
    for (i = 0; i < 4; i++)
        print_value(&values[i]);
    w.whole = 0x1234;
    /* A little-endian machine shows 34 12 here. */
    printf("0x%x is stored as bytes %02x %02x\n", w.whole, w.bytes[0], w.bytes[1]);
    w.bytes[1] = 0x56;
    printf("after changing the high byte: 0x%x\n", w.whole);
    return 0;
}
