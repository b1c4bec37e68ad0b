/* Assignments of signed integer arithmetic on struct members and named objects: chains
   through pointers and nested structs, char and long members, compound assignments, an
   unsigned member, and a division by a member that reaches zero. */
#include <stdio.h>

struct point {
    int x;
    char c;
    long w;
};
struct record {
    int id;
    struct point at;
    unsigned u;
    struct record *next;
};

static struct record pool[3];

int main(void)
{
    struct record *r;
    struct record o;
    long total;
    int i, k;

    pool[0].next = &pool[1];
    pool[1].next = &pool[2];
    r = &pool[0];
    total = 0L;
    k = 5;
    for (i = 0; i < 30; i++) {
        r->at.x = (r->at.x + i * 1000) % 30001;
        r->at.c = r->at.x + k;
        r->at.w = (r->at.w + r->at.x + r->at.c) * 3L % 100000L;
        r->next->id = r->at.x * 3 - r->id << 2 >> 1 & 0x7FFF | 3 ^ k;
        r->next->next->at.x += r->next->id / 3 - (r->at.c == k);
        o.u = r->at.x - 40000;
        o.at.x = o.u + r->at.c;
        total += r->at.w + r->next->next->at.x;
        k = k * 31 % 1000 + o.at.x / 100;
    }
    printf("total %ld k %d id %d\n", total, k, pool[1].id);
    o.at.x = 3;
    for (i = 0; i < 5; i++) {
        o.at.w = 1000L / o.at.x + o.at.w;
        o.at.x = o.at.x - 1;
    }
    printf("not reached %ld\n", o.at.w);
    return 0;
}
