/* A circular queue of fixed size: enqueue, dequeue, wrap-around, full and empty. */
#include <stdio.h>

/* Stores integers in a ring where head is the oldest item and tail the next free slot. count is
   kept as well because head equals tail both when empty and when full. A refused enqueue or
   dequeue returns 0 and changes nothing. */
#define SIZE 5

static int items[SIZE];
static int head, tail, count;

int enqueue(int v)
{
    if (count == SIZE)
        return 0;
    items[tail] = v;
    tail = (tail + 1) % SIZE;
    count++;
    return 1;
}

int dequeue(int *v)
{
    if (count == 0)
        return 0;
    *v = items[head];
    head = (head + 1) % SIZE;
    count--;
    return 1;
}

void show(void)
{
    int i;

    printf("queue (%d):", count);
    for (i = 0; i < count; i++)
        printf(" %d", items[(head + i) % SIZE]);
    printf("\n");
}

int main(void)
{
    int i, v;

    for (i = 1; i <= 7; i++)
        if (!enqueue(i * 11))
            printf("full, %d refused\n", i * 11);
    show();
    for (i = 0; i < 3; i++)
        if (dequeue(&v))
            printf("dequeued %d\n", v);
    /* Here head is 3 and tail has wrapped to 0, so 100 goes in slot 0. */
    enqueue(100);
    enqueue(200);
    show();
    while (dequeue(&v))
        printf("drain %d\n", v);
    printf("empty dequeue gives %d\n", dequeue(&v));
    show();
    return 0;
}
