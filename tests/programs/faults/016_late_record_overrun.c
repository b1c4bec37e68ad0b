/* A walk through an array of records that runs one past its end, inside a loop whose
   body has run correctly before. */
#include <stdio.h>

struct cell {
    int value;
    long weight;
};

static struct cell cells[5];

int main(void)
{
    int i;
    long total = 0L;

    for (i = 0; i <= 5; i++)
        total += cells[i].weight + cells[i].value * 2;
    printf("%ld\n", total);
    return 0;
}
