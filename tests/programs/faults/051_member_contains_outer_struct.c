/* A struct that holds, inside an untagged member after other members, an array of
   itself. */
#include <stdio.h>

struct list {
    int count;
    struct {
        int first;
        struct list rest[2];
    } tail;
};

int main(void)
{
    struct list l;

    l.count = 1;
    printf("%d\n", l.count);
    return 0;
}
