/* Writes a text file with fprintf, reads it back with fscanf, then removes it. */
#include <stdio.h>

/* Writes six records to a temporary file, reopens it to parse and total them, then deletes it. The
   first fclose flushes the output so that the reader finds all of it. */
int main(void)
{
    static char name[] = "prog035.tmp";
    FILE *fp;
    char word[32];
    int i, n, count = 0;
    long sum = 0;
    double x, dsum = 0.0;

    fp = fopen(name, "w");
    if (fp == NULL) {
        printf("cannot create %s\n", name);
        return 1;
    }
    for (i = 1; i <= 6; i++)
        fprintf(fp, "item%d %d %.2f\n", i, i * i, i / 4.0);
    fclose(fp);

    fp = fopen(name, "r");
    if (fp == NULL) {
        printf("cannot reopen %s\n", name);
        return 1;
    }
    /* A record needs all three conversions, so end of file or malformed text ends the loop. The
       width 31 leaves room in word for the terminator. */
    while (fscanf(fp, "%31s %d %lf", word, &n, &x) == 3) {
        printf("read %-6s %3d %5.2f\n", word, n, x);
        count++;
        sum += n;
        dsum += x;
    }
    fclose(fp);
    printf("%d records, sum %ld, real sum %.2f\n", count, sum, dsum);
    printf("remove: %d\n", remove(name));
    printf("reopen after remove: %s\n", fopen(name, "r") == NULL ? "fails" : "works");
    return 0;
}
