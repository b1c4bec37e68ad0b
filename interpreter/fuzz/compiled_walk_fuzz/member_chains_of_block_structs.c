/* Member chains on an array of records, on records of structs declared in a block (their
   member lists made anew on each entry), ending on a read
   through a null pointer, which fails on its line. */
#include <stdio.h>

struct point {
    int x;
    int y;
};
struct record {
    int id;
    long weight;
    struct point at;
    struct record *next;
};

static struct record recs[3];

int main(void)
{
    struct record **pp;
    long sum;
    int k;

    sum = 0L;
    for (k = 0; k < 6; k++) {
        recs[k % 3].id = k;
        recs[k % 3].at.y = k * 3;
        sum += recs->id + recs->at.y;
        if (k % 2 == 0) {
            struct inner {
                char tag;
                int x;
                struct point at;
            } in, *ip;
            ip = &in;
            ip->tag = 'a';
            ip->x = k;
            ip->at.y = k + 1;
            in.at.x = ip->at.y * 2;
            sum += ip->x + ip->at.y + in.at.x + ip->tag;
        } else {
            struct outer {
                long w;
                struct point at;
                int x;
            } out, *op;
            op = &out;
            op->w = 100000L + k;
            op->x = -k;
            op->at.y = k - 1;
            out.at.x = op->at.y * 3;
            sum += op->w % 1000L + op->x + op->at.y + out.at.x;
        }
    }
    printf("sum %ld\n", sum);
    pp = (struct record **) 0;
    sum = (*pp)->at.x;
    printf("not reached %ld\n", sum);
    return 0;
}
