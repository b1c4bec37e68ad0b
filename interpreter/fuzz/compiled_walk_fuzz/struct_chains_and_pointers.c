/* Nested members through pointers, unions and arrays of structs, read, stored and compared
   with a cast null; integer, pointer and struct assignment; a read through a null pointer
   at the end. */
#include <stdio.h>

struct point {
    int x;
    int y;
};
struct node {
    int id;
    long weight;
    unsigned count;
    struct point at;
    struct node *next;
};
union cell {
    int i;
    long l;
    char c;
};

struct node nodes[6];
union cell cells[2];

int main(void)
{
    struct node *n;
    struct node held;
    struct node *link;
    union cell *u;
    long total;
    int k;
    char small;

    for (k = 0; k < 6; k++) {
        n = &nodes[k];
        n->id = k;
        n->weight = (long) k * 40000L;
        n->count = 65535u;
        n->at.x = 32767 - k;
        n->at.y = k % 3;
        /* The last node's next stays null, which ends both walks below and feeds the read at the
           end of main. */
        n->next = k + 1 < 6 ? &nodes[k + 1] : (struct node *) 0;
    }
    total = 0L;
    small = 0;
    for (k = 0; k < 3; k++) {
        for (n = &nodes[0]; n != (struct node *) 0; n = n->next) {
            /* The first pass adds 0 to at most 32767 and later passes start below 30000, so this
               sum fits a 16-bit int. Node 0 goes from 32767 to 2767. */
            n->at.x = (n->at.x + k) % 30000;
            n->at.y = (n->at.y + n->at.x) * 3;
            n->weight = (n->weight + n->at.x + n->at.y) % 100000L;
            n->count += n->at.y + 1;
            total += n->weight + n->id;
            small += n->at.x + 100;
        }
        /* Each step swaps the contents of two neighbours but keeps the chain in array order:
           nodes[0] and nodes[1] trade values, then the walk goes on at nodes[2]. */
        for (n = &nodes[0]; n != (struct node *) 0 && n->next != (struct node *) 0; n = n->next->next) {
            held = *n;
            link = n->next->next;
            *n = *n->next;
            /* The copy brought in the partner's own next, so the link is restored before held is
               stored through it. */
            n->next = held.next;
            held.next = link;
            *n->next = held;
        }
    }
    u = &cells[1];
    u->l = 70000L;
    /* 70000 is 0x11170: with a 16-bit int and the low byte first, i reads 4464 and c reads 112. */
    cells[0] = *u;
    printf("%ld %d %u %d %d %d\n", total, small, nodes[2].count, nodes[5].at.y, cells[0].i, u->c);
    n = nodes[5].next;
    printf("%d\n", n->at.x);
    return 0;
}
