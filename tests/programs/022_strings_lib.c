/* The string functions of the library: strcpy, strcat, strlen, strcmp and their n forms. */
#include <stdio.h>
#include <string.h>

/* Runs the standard string functions on two local buffers and prints the results. sign reduces a
   comparison to -1, 0 or 1, because C fixes only the sign of what strcmp returns. */
int sign(int v)
{
    return v < 0 ? -1 : v > 0;
}

int main(void)
{
    char buf[64], part[16];
    static char *left[] = { "apple", "zebra", "same", "", "Abc" };
    static char *right[] = { "apples", "apple", "same", "x", "abc" };
    int i;

    strcpy(buf, "Hello");
    printf("strcpy: \"%s\" length %d\n", buf, (int) strlen(buf));
    strcat(buf, ", ");
    strcat(buf, "world");
    printf("strcat: \"%s\" length %d\n", buf, (int) strlen(buf));
    /* Takes three characters and adds a terminator. */
    strncat(buf, "!!!???", 3);
    printf("strncat: \"%s\"\n", buf);
    strncpy(part, buf, 5);
    /* strncpy stopped at its limit before the end of buf, so it wrote no terminator. */
    part[5] = '\0';
    printf("strncpy 5: \"%s\"\n", part);
    strncpy(part, "ab", 10);
    /* strncpy fills the rest of its 10 bytes with zeros, so both numbers are 0. */
    printf("strncpy pads: \"%s\" then %d %d\n", part, part[2], part[9]);
    for (i = 0; i < 5; i++)
        printf("strcmp(\"%s\", \"%s\") sign %d, strncmp 3 sign %d\n", left[i], right[i],
               sign(strcmp(left[i], right[i])), sign(strncmp(left[i], right[i], 3)));
    printf("strlen of empty: %d\n", (int) strlen(""));
    printf("strcpy returns its target: %s\n", strcpy(part, "done") == part ? "yes" : "no");
    return 0;
}
