/* A singly linked list with malloc and free: push, append, delete, reverse, length. */
#include <stdio.h>
#include <stdlib.h>

/* Builds and edits a chain of heap nodes reached through one head pointer, with NULL marking the
   end. Functions that may change the first node take the address of that pointer, while printing
   and freeing take its value. main runs each operation on one list and frees it last. */
struct node {
    int value;
    struct node *next;
};

struct node *make_node(int value)
{
    struct node *n = (struct node *) malloc(sizeof(struct node));

    if (n == NULL) {
        printf("out of memory\n");
        exit(1);
    }
    n->value = value;
    n->next = NULL;
    return n;
}

void push_front(struct node **head, int value)
{
    struct node *n = make_node(value);

    n->next = *head;
    *head = n;
}

void append(struct node **head, int value)
{
    /* p is the address of a link, not of a node, so an empty list needs no special case. */
    struct node **p = head;

    while (*p != NULL)
        p = &(*p)->next;
    *p = make_node(value);
}

/* Removes the first match only; returns 0 and leaves the list unchanged if there is none. */
int delete_value(struct node **head, int value)
{
    struct node **p = head, *dead;

    while (*p != NULL) {
        if ((*p)->value == value) {
            dead = *p;
            *p = dead->next;
            free(dead);
            return 1;
        }
        p = &(*p)->next;
    }
    return 0;
}

void reverse(struct node **head)
{
    struct node *prev = NULL, *cur = *head, *next;

    while (cur != NULL) {
        /* Saved first because the next step overwrites the only link to the rest of the list. */
        next = cur->next;
        cur->next = prev;
        prev = cur;
        cur = next;
    }
    *head = prev;
}

void print_list(struct node *head)
{
    int count = 0;

    printf("[");
    for (; head != NULL; head = head->next) {
        printf(count ? " -> %d" : "%d", head->value);
        count++;
    }
    printf("] (%d nodes)\n", count);
}

void free_list(struct node *head)
{
    struct node *next;

    while (head != NULL) {
        /* A node must not be read once it is freed. */
        next = head->next;
        free(head);
        head = next;
    }
}

int main(void)
{
    struct node *list = NULL;
    int i;

    for (i = 1; i <= 5; i++)
        push_front(&list, i * 10);
    append(&list, 99);
    append(&list, 7);
    print_list(list);
    printf("delete 30: %d\n", delete_value(&list, 30));
    printf("delete 31: %d\n", delete_value(&list, 31));
    printf("delete 50: %d\n", delete_value(&list, 50));
    print_list(list);
    reverse(&list);
    print_list(list);
    free_list(list);
    return 0;
}
