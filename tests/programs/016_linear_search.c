/* Linear search through an array of structs by name, with a sentinel-free loop. */
#include <stdio.h>
#include <string.h>

/* Looks names up by scanning a fixed table and returns an index, which main uses to read the other
   fields of that record. A result of -1 means no match and must be tested before indexing. */
struct city {
    char name[16];
    long population;
    int founded;
};

static struct city cities[] = {
    { "Aldport", 120500L, 1203 },
    { "Brenmoor", 45210L, 1455 },
    { "Caskwell", 980001L, 987 },
    { "Dunhollow", 7300L, 1820 },
    { "Estmere", 264000L, 1066 }
};

int find_city(char *name)
{
    int i;

    /* The bound equals the number of rows in cities and must change with it, as must the totalling
       loop in main. */
    for (i = 0; i < 5; i++)
        if (strcmp(cities[i].name, name) == 0)
            return i;
    return -1;
}

int main(void)
{
    static char *queries[] = { "Caskwell", "Aldport", "Nowhere", "Estmere", "aldport" };
    int i, at;
    long total = 0;

    for (i = 0; i < 5; i++) {
        at = find_city(queries[i]);
        if (at < 0)
            printf("%-10s not found\n", queries[i]);
        else
            printf("%-10s found at %d: population %ld, founded %d\n", queries[i], at,
                   cities[at].population, cities[at].founded);
    }
    for (i = 0; i < 5; i++)
        total += cities[i].population;
    printf("total population %ld\n", total);
    return 0;
}
