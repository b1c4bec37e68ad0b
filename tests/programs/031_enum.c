/* Enumerations: default and explicit values, used in switch statements and as array indices. */
#include <stdio.h>

/* Uses enum constants as array indexes, in a wrapping step and as switch labels. COLOR_COUNT
   stands last, so it equals the number of colours and sizes the name table. */
enum color { RED, GREEN, BLUE, COLOR_COUNT };
enum weekday { MON = 1, TUE, WED, THU, FRI, SAT = 10, SUN };

static char *color_names[COLOR_COUNT] = { "red", "green", "blue" };

enum color mix_next(enum color c)
{
    /* BLUE is 2, and 3 % 3 leads back to RED. */
    return (c + 1) % COLOR_COUNT;
}

int is_weekend(enum weekday d)
{
    switch (d) {
    case SAT:
    case SUN:
        return 1;
    default:
        return 0;
    }
}

int main(void)
{
    enum color c = RED;
    enum weekday d;
    int i;

    for (i = 0; i < 4; i++) {
        printf("%d: %s\n", c, color_names[c]);
        c = mix_next(c);
    }
    printf("MON=%d WED=%d FRI=%d SAT=%d SUN=%d\n", MON, WED, FRI, SAT, SUN);
    for (d = MON; d <= SUN; d++) {
        /* Values 6 to 9 have no name, because SAT jumps to 10. */
        if (d > FRI && d < SAT)
            continue;
        printf("day %2d weekend %d\n", d, is_weekend(d));
    }
    return 0;
}
