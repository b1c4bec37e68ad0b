/* Binary search, iterative and recursive, on a sorted table; reports probes. */
#include <stdio.h>

/* Both searches keep any match inside the inclusive range lo..hi and halve it around mid, which
   needs the table in ascending order. main takes the bounds from the table's size and runs each
   key through both versions. */
static int table[] = { 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53 };

int search_iterative(int key, int n, int *probes)
{
    int lo = 0, hi = n - 1, mid;

    *probes = 0;
    while (lo <= hi) {
        /* For key 23 the probes fall on indexes 7, 11, 9 and 8, so four are reported. */
        mid = lo + (hi - lo) / 2;
        (*probes)++;
        if (table[mid] == key)
            return mid;
        if (table[mid] < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int search_recursive(int key, int lo, int hi)
{
    int mid;

    /* An empty range is the base case that reports a missing key. */
    if (lo > hi)
        return -1;
    mid = (lo + hi) / 2;
    if (table[mid] == key)
        return mid;
    return table[mid] < key ? search_recursive(key, mid + 1, hi)
                            : search_recursive(key, lo, mid - 1);
}

int main(void)
{
    static int keys[] = { 2, 53, 23, 24, 1, 100, 41 };
    int n = sizeof(table) / sizeof(table[0]), i, probes, at;

    for (i = 0; i < 7; i++) {
        at = search_iterative(keys[i], n, &probes);
        printf("key %3d: index %2d after %d probes; recursive says %2d\n",
               keys[i], at, probes, search_recursive(keys[i], 0, n - 1));
    }
    return 0;
}
