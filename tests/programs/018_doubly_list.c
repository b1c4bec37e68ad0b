/* A doubly linked list with a sentinel node: insert sorted, walk both ways, remove. */
#include <stdio.h>
#include <stdlib.h>

/* Keeps heap nodes in ascending key order in a ring closed by a static head node that holds no
   data. With the ring closed, inserting and removing need no NULL tests, and a walk ends on
   returning to head. init_list must run before the other functions. */
struct dnode {
    int key;
    struct dnode *prev, *next;
};

static struct dnode head;

void init_list(void)
{
    head.prev = &head;
    head.next = &head;
}

void insert_sorted(int key)
{
    struct dnode *p = head.next, *n;

    /* A duplicate goes in front of its equals; a key above all others stops at head and goes last. */
    while (p != &head && p->key < key)
        p = p->next;
    n = (struct dnode *) malloc(sizeof(struct dnode));
    n->key = key;
    n->next = p;
    n->prev = p->prev;
    p->prev->next = n;
    p->prev = n;
}

void remove_node(struct dnode *n)
{
    n->prev->next = n->next;
    n->next->prev = n->prev;
    free(n);
}

void show(void)
{
    struct dnode *p;

    printf("forward: ");
    for (p = head.next; p != &head; p = p->next)
        printf("%d ", p->key);
    printf("| backward: ");
    for (p = head.prev; p != &head; p = p->prev)
        printf("%d ", p->key);
    printf("\n");
}

int main(void)
{
    static int keys[] = { 50, 20, 80, 10, 60, 30, 70, 40 };
    struct dnode *p, *next;
    int i;

    init_list();
    for (i = 0; i < 8; i++)
        insert_sorted(keys[i]);
    show();
    for (p = head.next; p != &head; p = next) {
        /* Read now because remove_node may free p. */
        next = p->next;
        if (p->key % 20 == 0)
            remove_node(p);
    }
    show();
    while (head.next != &head)
        remove_node(head.next);
    show();
    return 0;
}
