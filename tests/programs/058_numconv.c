/* Converting between numbers and text: atoi, atol, atof, sprintf and sscanf. */
#include <stdio.h>
#include <stdlib.h>

/* Turns table strings into numbers, then builds a line with sprintf and takes it apart again with
   sscanf. */
int main(void)
{
    static char *ints[] = { "0", "42", "-17", "  123abc", "+9", "x1" };
    static char *longs[] = { "100000", "-2147483647", "65536" };
    static char *reals[] = { "3.14", "-0.5e3", "1e-3", "  2.5x" };
    char buf[64], word[16];
    int i, a, b, n;
    long l;
    double d;

    /* Leading blanks are skipped and conversion stops at the first unsuitable character: "
       123abc" gives 123, and "x1" gives 0. */
    for (i = 0; i < 6; i++)
        printf("atoi(\"%s\") = %d\n", ints[i], atoi(ints[i]));
    for (i = 0; i < 3; i++)
        printf("atol(\"%s\") = %ld\n", longs[i], atol(longs[i]));
    for (i = 0; i < 4; i++)
        printf("atof(\"%s\") = %g\n", reals[i], atof(reals[i]));
    sprintf(buf, "%d,%ld,%.3f,%s", 12, 345678L, 0.25, "end");
    printf("sprintf built \"%s\"\n", buf);
    /* sscanf needs %lf to store a double, and the width 15 leaves room in word for the null. */
    n = sscanf(buf, "%d,%ld,%lf,%15s", &a, &l, &d, word);
    printf("sscanf read %d fields: %d %ld %.3f %s\n", n, a, l, d, word);
    n = sscanf("7 apples and 9 pears", "%d %15s and %d", &a, word, &b);
    printf("sscanf read %d fields: %d %s %d\n", n, a, word, b);
    /* The first letter already fails to match, so n is 0 and a is left unchanged. */
    n = sscanf("no numbers", "%d", &a);
    printf("sscanf on text returns %d\n", n);
    return 0;
}
