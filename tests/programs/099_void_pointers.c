/*
 * Passes object pointers through void * parameters, results and variables, then uses the objects
 * again through their own types. Some helpers only test or hand on a pointer, while fill, count
 * and zero reach the memory behind it. main compares pointers that took different routes to the
 * same object and reads the data back.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Any object pointer converts to void * and back: parameters, results, assignments. */
struct pair { int a; long b; };
static char *labels[2];
static void *start = labels;
static void *word = "word";

static int is_set(void *p) { return p != NULL; }
static void *first(void *p, void *q) { return p != NULL ? p : q; }
static void *as_void(char **q) { return q; }
static char **as_table(void *p) { return p; }
static void fill(struct pair *s, int a) { s->a = a; s->b = a * 1000L; }
/* Needs a NULL entry to stop at, which is not counted: ann and bob give 2. */
static int count(char **names) { int n = 0; while (names[n] != NULL) n++; return n; }
/* Steps through a char pointer, as void * has no element size; n is therefore in bytes. */
static void zero(void *p, int n) { char *c = p; while (n-- > 0) *c++ = 0; }

int main(void)
{
    char *names[3];
    char **table = names;
    int nums[4];
    struct pair pr, *pp = &pr;
    void *v;
    void *w = table;
    char **back;
    int i;
    void *local = labels;
    names[0] = "ann";
    names[1] = "bob";
    names[2] = NULL;
    for (i = 0; i < 4; i++) nums[i] = i + 1;
    printf("%d %d %d %d\n", is_set(table), is_set(nums), is_set(pp), is_set(&pr.b));
    v = table;
    back = v;
    printf("%s %s\n", back[0], as_table(v)[1]);
    printf("%d %d\n", v == w, first(NULL, table) == v);
    printf("%d\n", as_void(table) == w);
    /* start and local both point at labels, so this store is seen through either. */
    labels[0] = "one";
    printf("%d %s %s\n", start == local, as_table(start)[0], (char *) word);
    v = malloc(sizeof(struct pair));
    fill(v, 7);
    pp = v;
    printf("%d %ld\n", pp->a, pp->b);
    free(v);
    printf("%d\n", count(as_table(w)));
    zero(nums, (int) sizeof nums);
    printf("%d %d\n", nums[0], nums[3]);
    v = &pr;
    zero(v, (int) sizeof pr);
    printf("%d %ld\n", pr.a, pr.b);
    back = malloc(2 * sizeof(char *));
    /* Only the pointer is copied, so freeing back leaves the string itself alone. */
    back[0] = names[1];
    printf("%s\n", back[0]);
    free(back);
    return 0;
}
