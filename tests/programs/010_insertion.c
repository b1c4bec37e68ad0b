/* Insertion sort on ints and on an array of string pointers. */
#include <stdio.h>
#include <string.h>

void insertion_sort(int a[], int n)
{
    int i, j, key;

    for (i = 1; i < n; i++) {
        key = a[i];
        /* The test j >= 0 must come first, or a key smaller than all before it would read a[-1].
           The loop then ends with j = -1 and the key goes to a[0]. */
        for (j = i - 1; j >= 0 && a[j] > key; j--)
            a[j + 1] = a[j];
        a[j + 1] = key;
    }
}

/* Moves only the pointers, not the characters. Equal words keep their order because the shift
   needs a strictly positive strcmp. */
void sort_words(char *w[], int n)
{
    int i, j;
    char *key;

    for (i = 1; i < n; i++) {
        key = w[i];
        j = i - 1;
        while (j >= 0 && strcmp(w[j], key) > 0) {
            w[j + 1] = w[j];
            j--;
        }
        w[j + 1] = key;
    }
}

int main(void)
{
    static int nums[] = { 9, 4, 7, 1, 8, 2, 2, 6, 5, 3 };
    static char *words[] = { "pear", "apple", "fig", "banana", "cherry", "date", "apricot" };
    int i;

    insertion_sort(nums, 10);
    for (i = 0; i < 10; i++)
        printf("%d ", nums[i]);
    printf("\n");
    sort_words(words, 7);
    for (i = 0; i < 7; i++)
        printf("%s\n", words[i]);
    return 0;
}
