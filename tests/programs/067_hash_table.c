/* A hash table of word counts with separate chaining, built from standard input. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts the words on standard input in chained buckets, then walks the buckets to print the
   repeated words and the longest chain, and a second time to free the entries. Each entry owns a
   heap copy of its word, since main reads every word into the same buffer. */
#define BUCKETS 31

struct entry {
    char *word;
    int count;
    struct entry *next;
};

static struct entry *table[BUCKETS];

int hash(char *s)
{
    int h = 0;

    while (*s)
        h = (h * 31 + *s++) % BUCKETS;
    return h;
}

void add_word(char *w)
{
    int h = hash(w);
    struct entry *e;

    for (e = table[h]; e != NULL; e = e->next)
        if (strcmp(e->word, w) == 0) {
            e->count++;
            return;
        }
    e = (struct entry *) malloc(sizeof(struct entry));
    e->word = (char *) malloc(strlen(w) + 1);
    strcpy(e->word, w);
    e->count = 1;
    /* Linking at the head needs no walk to the end, and puts a bucket's newest word first. */
    e->next = table[h];
    table[h] = e;
}

int main(void)
{
    char word[40];
    struct entry *e, *next;
    int i, distinct = 0, longest_chain = 0, chain;

    while (scanf("%39s", word) == 1)
        add_word(word);
    for (i = 0; i < BUCKETS; i++) {
        chain = 0;
        for (e = table[i]; e != NULL; e = e->next) {
            if (e->count > 1)
                printf("%-8s %d\n", e->word, e->count);
            distinct++;
            chain++;
        }
        if (chain > longest_chain)
            longest_chain = chain;
    }
    printf("%d distinct words, longest chain %d\n", distinct, longest_chain);
    for (i = 0; i < BUCKETS; i++)
        for (e = table[i]; e != NULL; e = next) {
            /* The link is saved first, because e->next may not be read once e is freed. */
            next = e->next;
            free(e->word);
            free(e);
        }
    return 0;
}
