/* Members read and updated through a pointer to allocated records until the record is
   freed; the read after free fails on its own line. */
#include <stdio.h>
#include <stdlib.h>

struct point {
    int x;
    int y;
};
struct record {
    long weight;
    struct point at;
};

int main(void)
{
    struct record *r;
    long sum;
    int k;

    r = (struct record *) malloc(sizeof(struct record));
    r->weight = 0L;
    r->at.x = 1;
    r->at.y = 2;
    sum = 0L;
    for (k = 0; k < 20; k++) {
        r->at.x = (r->at.x + k) % 7;
        r->weight += r->at.x * 1000 + r->at.y;
        sum += r->weight % 100L;
    }
    printf("%ld %ld\n", sum, r->weight);
    free(r);
    sum += r->at.x + 1;
    printf("%ld\n", sum);
    return 0;
}
