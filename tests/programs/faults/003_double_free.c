/* Frees the same heap block twice. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int *p = (int *) malloc(4 * sizeof(int));

    p[0] = 1;
    free(p);
    printf("freed once\n");
    free(p);
    printf("freed twice\n");
    return 0;
}
