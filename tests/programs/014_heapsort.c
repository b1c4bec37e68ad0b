/* Heap sort: builds a max-heap in place, then extracts; prints the heap after building. */
#include <stdio.h>

void sift_down(int a[], int start, int end)
{
    int root = start, child, t;

    /* `end` is the last valid index, included in the heap; a root without a left child ends the
       descent. */
    while (2 * root + 1 <= end) {
        child = 2 * root + 1;
        if (child + 1 <= end && a[child] < a[child + 1])
            child++;
        if (a[root] >= a[child])
            return;
        t = a[root];
        a[root] = a[child];
        a[child] = t;
        root = child;
    }
}

void heap_sort(int a[], int n)
{
    int start, end, t, i;

    /* Starts at the last parent and works back, so both subtrees are already heaps when sifted: 11
       elements start at 4, whose children are 9 and 10. */
    for (start = (n - 2) / 2; start >= 0; start--)
        sift_down(a, start, n - 1);
    printf("heap:");
    for (i = 0; i < n; i++)
        printf(" %d", a[i]);
    printf("\n");
    for (end = n - 1; end > 0; end--) {
        t = a[end];
        a[end] = a[0];
        a[0] = t;
        /* The maximum now rests at `end`, so the heap must stop one place before it. */
        sift_down(a, 0, end - 1);
    }
}

int main(void)
{
    static int a[] = { 12, 11, 13, 5, 6, 7, 1, 99, 42, 42, 8 };
    int n = sizeof(a) / sizeof(a[0]), i;

    heap_sort(a, n);
    printf("sorted:");
    for (i = 0; i < n; i++)
        printf(" %d", a[i]);
    printf("\n");
    return 0;
}
