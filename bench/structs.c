/* Benchmark of struct and pointer access: a linked list of records in a static pool, walked
   and updated through pointers, with nested members and struct assignment. */
#include <stdio.h>

#define RECORDS 500
#define ROUNDS 8000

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

static struct record pool[RECORDS];

struct record *build(void);
long walk(struct record *head, int round);
void swap_neighbours(struct record *head);

/* Links the pool into one list, in an order that jumps around the array. */
struct record *build(void)
{
    struct record *head;
    struct record *r;
    int i;

    head = &pool[0];
    for (i = 0; i < RECORDS; i++) {
        r = &pool[(i * 37) % RECORDS];
        r->id = i;
        r->weight = (long) i * 3L;
        r->at.x = i % 17;
        r->at.y = i % 23;
        r->next = i + 1 < RECORDS ? &pool[((i + 1) * 37) % RECORDS] : (struct record *) 0;
    }
    return head;
}

long walk(struct record *head, int round)
{
    struct record *r;
    long total;

    total = 0L;
    for (r = head; r != (struct record *) 0; r = r->next) {
        r->at.x = (r->at.x + round) % 100;
        r->at.y = (r->at.y + r->at.x) % 100;
        r->weight = (r->weight + r->at.x + r->at.y) % 100000L;
        total += r->weight + r->id;
    }
    return total;
}

/* Exchanges the contents of each pair of neighbours, keeping the links. */
void swap_neighbours(struct record *head)
{
    struct record *r;
    struct record *link;
    struct record held;

    for (r = head; r != (struct record *) 0 && r->next != (struct record *) 0;
         r = r->next->next) {
        held = *r;
        link = r->next->next;
        *r = *r->next;
        r->next = held.next;
        held.next = link;
        *r->next = held;
    }
}

int main(void)
{
    struct record *head;
    long check;
    int round;

    head = build();
    check = 0L;
    for (round = 0; round < ROUNDS; round++) {
        check += walk(head, round) % 1000L;
        if (round % 2 == 0)
            swap_neighbours(head);
    }
    printf("%d rounds over %d records, check %ld\n", ROUNDS, RECORDS, check);
    printf("first record: id %d weight %ld at (%d, %d)\n", head->id, head->weight, head->at.x,
           head->at.y);
    return 0;
}
