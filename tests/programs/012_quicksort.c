/* Recursive quicksort (Lomuto partition) on numbers made by a small linear congruential generator. */
#include <stdio.h>

static long seed = 12345L;

int next_random(void)
{
    /* The remainder keeps seed below 65537, so the product stays under 5 million. The first step
       turns 12345 into 8431, which returns 431. */
    seed = (seed * 75L + 74L) % 65537L;
    return (int) (seed % 1000L);
}

void swap(int *x, int *y)
{
    int t = *x;
    *x = *y;
    *y = t;
}

int partition(int a[], int lo, int hi)
{
    int pivot = a[hi], i = lo - 1, j;

    /* Values up to i are at most the pivot, those between i and j are greater. {3, 9, 1, 5}
       becomes {3, 1, 5, 9} and 2 is returned. */
    for (j = lo; j < hi; j++)
        if (a[j] <= pivot) {
            i++;
            swap(&a[i], &a[j]);
        }
    swap(&a[i + 1], &a[hi]);
    return i + 1;
}

void quicksort(int a[], int lo, int hi)
{
    int p;

    if (lo < hi) {
        p = partition(a, lo, hi);
        quicksort(a, lo, p - 1);
        quicksort(a, p + 1, hi);
    }
}

int main(void)
{
    static int a[40];
    int i, ok = 1;

    for (i = 0; i < 40; i++)
        a[i] = next_random();
    quicksort(a, 0, 39);
    for (i = 0; i < 40; i++) {
        printf("%4d", a[i]);
        if (i % 10 == 9)
            printf("\n");
        if (i > 0 && a[i - 1] > a[i])
            ok = 0;
    }
    printf("sorted: %s\n", ok ? "yes" : "no");
    return 0;
}
