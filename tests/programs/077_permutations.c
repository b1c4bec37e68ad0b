/* Recursive generation of permutations and subsets, and recursive string reversal. */
#include <stdio.h>
#include <string.h>

/* Prints all orderings of a word, all subsets of a set and a string backwards, each by recursion.
   permute works in place on its string and counts its results in permutations. */
static int permutations;

void swap(char *a, char *b)
{
    char t = *a;
    *a = *b;
    *b = t;
}

void permute(char *s, int k, int n)
{
    int i;

    if (k == n) {
        permutations++;
        printf("%s%c", s, permutations % 6 == 0 ? '\n' : ' ');
        return;
    }
    for (i = k; i < n; i++) {
        swap(&s[k], &s[i]);
        permute(s, k + 1, n);
        /* Undoing the swap gives the next i the same starting string, and is why main gets "abcd"
           back. */
        swap(&s[k], &s[i]);
    }
}

void subsets(char *set, int n, int index, char *chosen, int size)
{
    if (index == n) {
        chosen[size] = '\0';
        printf("{%s} ", chosen);
        return;
    }
    /* The item is left out first, then put in, so "xyz" begins {} {z} {y} {yz}. */
    subsets(set, n, index + 1, chosen, size);
    chosen[size] = set[index];
    subsets(set, n, index + 1, chosen, size + 1);
}

void reverse_print(char *s)
{
    if (*s == '\0')
        return;
    reverse_print(s + 1);
    putchar(*s);
}

int main(void)
{
    char word[8], chosen[8];

    strcpy(word, "abcd");
    permute(word, 0, 4);
    printf("%d permutations, word back to %s\n", permutations, word);
    subsets("xyz", 3, 0, chosen, 0);
    printf("\n");
    reverse_print("recursion");
    printf("\n");
    return 0;
}
