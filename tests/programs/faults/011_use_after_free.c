/* Reads a list node after freeing it. */
#include <stdio.h>
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

int main(void)
{
    struct node *n = (struct node *) malloc(sizeof(struct node));

    n->value = 7;
    n->next = NULL;
    free(n);
    printf("value %d\n", n->value);
    return 0;
}
