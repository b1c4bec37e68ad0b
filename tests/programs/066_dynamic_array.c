/* A growable array of longs: malloc a bigger block, copy, free the old one, as a vector does. */
#include <stdio.h>
#include <stdlib.h>

/* vector_push appends to a heap block and replaces it with a larger copy once size reaches
   capacity; main fills it with squares, sums them and frees the block. A vector must start with
   items NULL and its counters at zero, as the first push relies on that to allocate. */
struct vector {
    long *items;
    int size, capacity, grows;
};

int vector_push(struct vector *v, long item)
{
    long *bigger;
    int i;

    if (v->size == v->capacity) {
        bigger = (long *) malloc((v->capacity * 2 + 1) * sizeof(long));
        /* Returning before v is changed leaves the old items intact and still owned by the vector. */
        if (bigger == NULL)
            return 0;
        for (i = 0; i < v->size; i++)
            bigger[i] = v->items[i];
        if (v->items != NULL)
            free(v->items);
        v->items = bigger;
        /* The + 1 lets growth start from zero: 1, 3, 7, 15, 31, 63, 127, so 100 pushes take 7
           grows. */
        v->capacity = v->capacity * 2 + 1;
        v->grows++;
    }
    v->items[v->size++] = item;
    return 1;
}

int main(void)
{
    struct vector v;
    long sum = 0, square;
    int i;

    v.items = NULL;
    v.size = v.capacity = v.grows = 0;
    for (i = 1; i <= 100; i++) {
        square = (long) i * i;
        if (!vector_push(&v, square)) {
            printf("out of memory\n");
            return 1;
        }
    }
    for (i = 0; i < v.size; i++)
        sum += v.items[i];
    printf("%d items, capacity %d after %d grows\n", v.size, v.capacity, v.grows);
    printf("sum of squares 1..100 = %ld\n", sum);
    printf("items[0] %ld, items[49] %ld, items[99] %ld\n", v.items[0], v.items[49], v.items[99]);
    free(v.items);
    return 0;
}
