/* Pointer arithmetic: walking arrays, pointer differences and comparisons, pointers to pointers. */
#include <stdio.h>

/* Walks arrays with pointers and prints what they reach; a range runs from its first element to
   one past its last. */
int sum_range(int *from, int *to)
{
    int s = 0;

    while (from < to)
        s += *from++;
    return s;
}

/* Receives the addresses of the pointers, so they change places while the strings stay put. */
void swap_ptr(char **a, char **b)
{
    char *t = *a;
    *a = *b;
    *b = t;
}

int main(void)
{
    static int a[10] = { 5, 10, 15, 20, 25, 30, 35, 40, 45, 50 };
    static long big[4] = { 100000L, 200000L, 300000L, 400000L };
    static char text[] = "pointer";
    char *first = "first", *second = "second";
    int *p = a, *q = &a[9], *mid;
    long *lp;
    char *cp;
    int **pp = &p;

    printf("*p = %d, *q = %d, q - p = %d\n", *p, *q, (int) (q - p));
    /* Pointers cannot be added, so half the distance is used: 9 / 2 is 4, the element 25. */
    mid = p + (q - p) / 2;
    printf("middle element %d at index %d\n", *mid, (int) (mid - a));
    printf("*(p + 3) = %d, p[3] = %d\n", *(p + 3), p[3]);
    printf("sum of a[2..6] = %d\n", sum_range(a + 2, a + 7));
    printf("p < q: %d, q < p: %d, p == &a[0]: %d\n", p < q, q < p, p == &a[0]);
    /* Starts one past the end and steps back before each read, printing the last element first. */
    for (lp = big + 4; lp > big;)
        printf("%ld ", *--lp);
    printf("\n");
    /* The - 1 leaves out the null, and steps of two print pitr. */
    for (cp = text; cp < text + sizeof(text) - 1; cp += 2)
        putchar(*cp);
    putchar('\n');
    **pp = 99;
    (*pp)++;
    /* pp points to p, so the increment moved p itself to a[1], after a[0] had become 99. */
    printf("a[0] = %d, now *p = %d\n", a[0], *p);
    p += 4;
    p -= 2;
    /* Two elements on from a[1] is a[3], which holds 20. */
    printf("after += 4 and -= 2: *p = %d\n", *p);
    swap_ptr(&first, &second);
    printf("swapped: %s %s\n", first, second);
    printf("last char by pointer: %c\n", *(text + sizeof(text) - 2));
    return 0;
}
