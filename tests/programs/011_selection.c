/* Selection sort, ascending and descending through a comparison flag. */
#include <stdio.h>

/* Each pass puts the best remaining value at i, so everything before i is final. The comparison is
   strict, so the first of several equal candidates is chosen. */
void selection_sort(int a[], int n, int descending)
{
    int i, j, best, t;

    for (i = 0; i < n - 1; i++) {
        best = i;
        for (j = i + 1; j < n; j++)
            if (descending ? a[j] > a[best] : a[j] < a[best])
                best = j;
        if (best != i) {
            t = a[i];
            a[i] = a[best];
            a[best] = t;
        }
    }
}

void show(int a[], int n)
{
    int i;

    for (i = 0; i < n; i++)
        printf("%s%d", i ? ", " : "[", a[i]);
    printf("]\n");
}

int main(void)
{
    static int a[12] = { 29, 10, 14, 37, 13, 5, 88, 1, 0, -3, 14, 100 };

    show(a, 12);
    selection_sort(a, 12, 0);
    show(a, 12);
    selection_sort(a, 12, 1);
    show(a, 12);
    /* With n = 1 the outer loop does not run, so the array keeps its descending order and 100 is
       shown. */
    selection_sort(a, 1, 0);
    show(a, 1);
    return 0;
}
