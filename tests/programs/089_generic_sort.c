/* A generic insertion sort over void pointers with comparison callbacks, applied to ints and structs. */
#include <stdio.h>
#include <string.h>

/* Sorts arrays of different element types with one routine that treats them as bytes. generic_sort
   locates elements by their size, asks the callback whether one belongs before another and has
   swap_bytes exchange them. The callbacks cast their pointers back to the real type, so the
   callback and size passed must match the array. */
struct planet {
    char name[10];
    long distance;
    int moons;
};

void swap_bytes(char *a, char *b, int size)
{
    char t;

    while (size-- > 0) {
        t = *a;
        *a++ = *b;
        *b++ = t;
    }
}

/* An element moves left only while less returns nonzero, so a callback that returns 0 for equals
   keeps them in order and avoids needless swaps. */
void generic_sort(void *base, int n, int size, int (*less)(void *, void *))
{
    char *items = (char *) base;
    int i, j;

    for (i = 1; i < n; i++)
        for (j = i; j > 0 && less(items + j * size, items + (j - 1) * size); j--)
            swap_bytes(items + j * size, items + (j - 1) * size, size);
}

int int_less(void *a, void *b)
{
    return *(int *) a < *(int *) b;
}

int by_moons(void *a, void *b)
{
    struct planet *p = (struct planet *) a, *q = (struct planet *) b;

    /* Equal moon counts are settled by name, which puts Mercury before Venus at 0 moons. */
    return p->moons < q->moons || (p->moons == q->moons && strcmp(p->name, q->name) < 0);
}

int by_distance(void *a, void *b)
{
    /* Testing for greater reverses the order, so Neptune at 4497 comes first. */
    return ((struct planet *) a)->distance > ((struct planet *) b)->distance;
}

void show(struct planet *p, int n)
{
    int i;

    for (i = 0; i < n; i++)
        printf("  %-8s %5ld %3d\n", p[i].name, p[i].distance, p[i].moons);
}

int main(void)
{
    static int numbers[] = { 42, -7, 19, 0, 3, 3, 100, -50 };
    static struct planet planets[] = {
        { "Mercury", 58L, 0 }, { "Venus", 108L, 0 }, { "Earth", 150L, 1 }, { "Mars", 228L, 2 },
        { "Jupiter", 778L, 95 }, { "Saturn", 1427L, 146 }, { "Uranus", 2871L, 28 },
        { "Neptune", 4497L, 16 }
    };
    int i;

    generic_sort(numbers, 8, sizeof(int), int_less);
    for (i = 0; i < 8; i++)
        printf("%d ", numbers[i]);
    printf("\nby moons:\n");
    generic_sort(planets, 8, sizeof(struct planet), by_moons);
    show(planets, 8);
    printf("by distance, farthest first:\n");
    generic_sort(planets, 8, sizeof(planets[0]), by_distance);
    show(planets, 8);
    return 0;
}
