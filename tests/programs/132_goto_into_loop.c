/* goto to a label inside a loop's body: the loop goes on as C runs it. */
#include <stdio.h>

static int parse(const char *s)
{
    int value = 0;
    int digits = 0;

    /* Enters at the loop's own s++, which skips the sign without counting a digit; a lone +
       therefore gives -1. */
    if (*s == '+')
        goto next;
    while (*s >= '0' && *s <= '9') {
        value = value * 10 + (*s - '0');
        digits++;
next:
        s++;
    }
    return digits > 0 ? value : -1;
}

int main(void)
{
    int i = 0, n = 0, j;

    /* The first pass misses the test and the n += 10, so n ends as 5 + 4 * 10 = 45. */
    goto inside;
    while (i < 5) {
        n += 10;
inside:
        n++;
        i++;
    }
    printf("while: %d %d\n", i, n);

    i = 2;
    n = 0;
    /* The jump also skips i = 0, so i starts at 2 and n becomes 2 + 100 + 3 = 105. */
    goto body;
    for (i = 0; i < 4; i++) {
        n += 100;
body:
        for (j = 0; j < i; j++)
            n++;
    }
    printf("for: %d %d\n", i, n);

    i = 3;
    n = 0;
    /* Three passes, of which only the last two add 1000, give 2003. */
    goto step;
    do {
        n += 1000;
step:
        n++;
    } while (--i > 0);
    printf("do: %d\n", n);

    printf("parse: %d %d %d\n", parse("+123"), parse("42"), parse("+"));
    return 0;
}
