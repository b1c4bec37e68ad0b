/* Benchmark of the string library: copying, joining, comparing and measuring strings, and
   an insertion sort of words by strcmp. */
#include <stdio.h>
#include <string.h>

#define WORDS 40
#define ROUNDS 3000
#define LINE 200

static char *seeds[] = { "delta", "alpha", "kilo", "echo", "zulu", "bravo", "mike", "oscar" };
static char words[WORDS][24];
static char line[LINE];

void make_words(int round);
void sort_words(void);
long measure(void);

/* Builds WORDS words from the seeds, each a pair of seeds cut and joined. */
void make_words(int round)
{
    int i;

    for (i = 0; i < WORDS; i++) {
        strcpy(words[i], seeds[(i + round) % 8]);
        strncat(words[i], seeds[(i * 3 + 1) % 8], 3);
        if (i % 3 == 0)
            strcat(words[i], "x");
    }
}

void sort_words(void)
{
    char held[24];
    int i, j;

    for (i = 1; i < WORDS; i++) {
        strcpy(held, words[i]);
        for (j = i - 1; j >= 0 && strcmp(words[j], held) > 0; j--)
            strcpy(words[j + 1], words[j]);
        strcpy(words[j + 1], held);
    }
}

/* Joins the sorted words into one line and checks it against them. */
long measure(void)
{
    long total;
    int i, same;

    total = 0L;
    line[0] = '\0';
    for (i = 0; i < WORDS && strlen(line) + strlen(words[i]) + 1 < LINE; i++) {
        strcat(line, words[i]);
        strcat(line, " ");
    }
    total += (long) strlen(line);
    same = 0;
    for (i = 1; i < WORDS; i++) {
        if (strncmp(words[i - 1], words[i], 4) == 0)
            same++;
        total += (long) strlen(words[i]);
    }
    strncpy(words[0], line, 23);
    words[0][23] = '\0';
    return total * 100L + same;
}

int main(void)
{
    int round;
    long check;

    check = 0L;
    for (round = 0; round < ROUNDS; round++) {
        make_words(round);
        sort_words();
        check += measure();
    }
    printf("%d rounds, check %ld\n", ROUNDS, check);
    printf("last line starts: %.40s\n", line);
    return 0;
}
