/* A binary search tree: insert, search, in-order/pre-order walks, height, minimum and freeing. */
#include <stdio.h>
#include <stdlib.h>

/* Keeps distinct keys in a binary search tree, smaller to the left and larger to the right, and
   tallies repeats in count. insert returns the root of the subtree it was given, so callers must
   store the result back. Nothing rebalances, so the shape depends on insertion order. */
struct tree {
    int key;
    int count;
    struct tree *left, *right;
};

struct tree *insert(struct tree *t, int key)
{
    if (t == NULL) {
        t = (struct tree *) malloc(sizeof(struct tree));
        t->key = key;
        t->count = 1;
        t->left = t->right = NULL;
    } else if (key < t->key)
        t->left = insert(t->left, key);
    else if (key > t->key)
        t->right = insert(t->right, key);
    else
        t->count++;
    return t;
}

int contains(struct tree *t, int key)
{
    /* The NULL test comes first so that running off the tree ends the loop. */
    while (t != NULL && t->key != key)
        t = key < t->key ? t->left : t->right;
    return t != NULL;
}

void in_order(struct tree *t)
{
    if (t == NULL)
        return;
    in_order(t->left);
    if (t->count > 1)
        printf("%d(x%d) ", t->key, t->count);
    else
        printf("%d ", t->key);
    in_order(t->right);
}

void pre_order(struct tree *t)
{
    if (t != NULL) {
        printf("%d ", t->key);
        pre_order(t->left);
        pre_order(t->right);
    }
}

int height(struct tree *t)
{
    int l, r;

    if (t == NULL)
        return 0;
    l = height(t->left);
    r = height(t->right);
    /* A single node has height 1; the keys in main give 4, along 50, 30, 40, 35. */
    return 1 + (l > r ? l : r);
}

void free_tree(struct tree *t)
{
    if (t == NULL)
        return;
    /* Both subtrees go first because t's links cannot be read after it is freed. */
    free_tree(t->left);
    free_tree(t->right);
    free(t);
}

int main(void)
{
    static int keys[] = { 50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 30, 50 };
    struct tree *root = NULL, *t;
    int i;

    for (i = 0; i < 12; i++)
        root = insert(root, keys[i]);
    printf("in order:  ");
    in_order(root);
    printf("\npre order: ");
    pre_order(root);
    printf("\nheight %d\n", height(root));
    for (i = 33; i <= 36; i++)
        printf("contains %d: %s\n", i, contains(root, i) ? "yes" : "no");
    /* The leftmost node holds the smallest key; root must not be NULL here. */
    for (t = root; t->left != NULL; t = t->left)
        ;
    printf("minimum %d\n", t->key);
    free_tree(root);
    return 0;
}
