/* goto for leaving nested loops, for a retry loop and for a common clean-up exit. */
#include <stdio.h>
#include <stdlib.h>

/* Searches for two factors whose sum is 13, runs an allocation routine that can be told to fail at
   either step, and repeats code by jumping back to labels. */
int find_pair(int target, int *ai, int *aj)
{
    int i, j;

    /* Starting j at i puts the smaller factor first: target 36 stops at 4 and 9. The outputs are
       written only on success. */
    for (i = 1; i < 20; i++)
        for (j = i; j < 20; j++)
            if (i * j == target && i + j == 13)
                goto found;
    return 0;
found:
    *ai = i;
    *aj = j;
    return 1;
}

int process(int fail_at)
{
    /* Both start as NULL so that cleanup can tell which blocks exist, whichever jump led there. */
    char *a = NULL, *b = NULL;
    int status = -1;

    a = (char *) malloc(16);
    if (a == NULL || fail_at == 1)
        goto cleanup;
    b = (char *) malloc(16);
    /* With fail_at 2 the block b already exists, so cleanup has two blocks to free although status
       is still -1. */
    if (b == NULL || fail_at == 2)
        goto cleanup;
    status = 0;
cleanup:
    if (b != NULL)
        free(b);
    if (a != NULL)
        free(a);
    printf("process(%d): status %d, second block %s\n", fail_at, status,
           b != NULL ? "allocated" : "not allocated");
    return status;
}

int main(void)
{
    int i, j, tries = 0;

    if (find_pair(36, &i, &j))
        printf("found %d * %d = 36 with sum 13\n", i, j);
    if (!find_pair(37, &i, &j))
        printf("no pair for 37\n");
again:
    tries++;
    if (tries < 4) {
        printf("try %d\n", tries);
        goto again;
    }
    process(1);
    process(2);
    process(0);
    i = 0;
loop:
    if (i < 3) {
        {
            printf("inner block %d\n", i);
            i++;
            goto loop;
        }
    }
    printf("done after %d tries\n", tries);
    return 0;
}
