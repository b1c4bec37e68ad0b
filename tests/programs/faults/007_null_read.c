/* Reads through a NULL pointer returned by a failed lookup. */
#include <stdio.h>
#include <string.h>

static char *names[] = { "one", "two", "three" };

char *lookup(char *key)
{
    int i;

    for (i = 0; i < 3; i++)
        if (strcmp(names[i], key) == 0)
            return names[i];
    return NULL;
}

int main(void)
{
    char *found = lookup("four");

    printf("first letter %c\n", *found);
    return 0;
}
