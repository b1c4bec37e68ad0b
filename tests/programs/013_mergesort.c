/* Top-down merge sort with a temporary buffer from malloc. */
#include <stdio.h>
#include <stdlib.h>

void merge(int a[], int tmp[], int lo, int mid, int hi)
{
    int i = lo, j = mid, k = lo;

    /* On a tie the left half goes first, which keeps equal values in their original order. */
    while (i < mid && j < hi)
        tmp[k++] = a[i] <= a[j] ? a[i++] : a[j++];
    while (i < mid)
        tmp[k++] = a[i++];
    while (j < hi)
        tmp[k++] = a[j++];
    for (k = lo; k < hi; k++)
        a[k] = tmp[k];
}

void merge_sort(int a[], int tmp[], int lo, int hi)
{
    int mid;

    /* The range excludes hi, so a difference below 2 means at most one element. From 2 up, mid
       lies strictly between lo and hi, so both halves shrink and the recursion ends. */
    if (hi - lo < 2)
        return;
    mid = (lo + hi) / 2;
    merge_sort(a, tmp, lo, mid);
    merge_sort(a, tmp, mid, hi);
    merge(a, tmp, lo, mid, hi);
}

int main(void)
{
    static int a[] = { 38, 27, 43, 3, 9, 82, 10, 3, 55, -1, 27, 0, 71, 64, 12 };
    int n = sizeof(a) / sizeof(a[0]), i;
    int *tmp = (int *) malloc(n * sizeof(int));

    if (tmp == NULL) {
        printf("out of memory\n");
        return 1;
    }
    merge_sort(a, tmp, 0, n);
    for (i = 0; i < n; i++)
        printf("%d%c", a[i], i == n - 1 ? '\n' : ' ');
    free(tmp);
    return 0;
}
