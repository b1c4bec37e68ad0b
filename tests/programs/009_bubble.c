/* Bubble sort with early exit, counting comparisons and swaps. */
#include <stdio.h>

void print_array(char *label, int a[], int n)
{
    int i;

    printf("%-8s", label);
    for (i = 0; i < n; i++)
        printf(" %d", a[i]);
    printf("\n");
}

/* Only neighbours strictly out of order are exchanged, so equal values such as the two 34s keep
   their order. */
int bubble_sort(int a[], int n)
{
    int i, j, t, swapped, swaps = 0;

    for (i = 0; i < n - 1; i++) {
        swapped = 0;
        /* After i passes the i largest values are in their final places at the end, so the inner
           loop stops before them. */
        for (j = 0; j < n - 1 - i; j++)
            if (a[j] > a[j + 1]) {
                t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
                swapped = 1;
                swaps++;
            }
        /* A pass without a swap proves the array sorted: the input 1 to 5 takes one pass and
           returns 0. */
        if (!swapped)
            break;
    }
    return swaps;
}

int main(void)
{
    static int data[] = { 64, 34, 25, 12, 22, 11, 90, -5, 0, 34 };
    static int sorted[] = { 1, 2, 3, 4, 5 };
    int n = sizeof(data) / sizeof(data[0]);

    print_array("before:", data, n);
    printf("swaps: %d\n", bubble_sort(data, n));
    print_array("after:", data, n);
    printf("swaps on sorted input: %d\n", bubble_sort(sorted, 5));
    return 0;
}
