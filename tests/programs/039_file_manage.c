/* rename and remove, a failed fopen, fflush, and a tmpfile that vanishes by itself. */
#include <stdio.h>

/* Takes one scratch file through creation, renaming and removal, testing at each stage which name
   can be opened for reading, and then reads a number back from a temporary stream. */
int exists(char *name)
{
    FILE *fp = fopen(name, "r");

    if (fp == NULL)
        return 0;
    fclose(fp);
    return 1;
}

int main(void)
{
    static char old_name[] = "prog039a.tmp";
    static char new_name[] = "prog039b.tmp";
    FILE *fp;
    char line[40];
    int n;

    printf("missing file opens: %s\n", fopen("no-such-dir/none.txt", "r") == NULL ? "no" : "yes");
    fp = fopen(old_name, "w");
    fprintf(fp, "moved contents\n");
    fflush(fp);
    fclose(fp);
    printf("before rename: old %d, new %d\n", exists(old_name), exists(new_name));
    printf("rename: %d\n", rename(old_name, new_name));
    printf("after rename: old %d, new %d\n", exists(old_name), exists(new_name));
    fp = fopen(new_name, "r");
    fgets(line, sizeof(line), fp);
    fclose(fp);
    printf("contents: %s", line);
    n = remove(new_name);
    printf("remove: %d, exists %d\n", n, exists(new_name));

    fp = tmpfile();
    if (fp == NULL) {
        printf("no tmpfile\n");
        return 1;
    }
    fprintf(fp, "%d %d %d\n", 7, 8, 9);
    /* The standard requires a flush or a reposition between writing and reading on one stream.
       Going back to the start also makes fscanf meet the 7 first, so n becomes 7 and the rest
       stays unread. */
    rewind(fp);
    fscanf(fp, "%d", &n);
    printf("tmpfile gives back %d\n", n);
    fclose(fp);
    return 0;
}
