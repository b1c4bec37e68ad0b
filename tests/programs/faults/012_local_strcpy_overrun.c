/* Copies a long string into a small local array with strcpy. */
#include <stdio.h>
#include <string.h>

void greet(char *who)
{
    char name[8];

    strcpy(name, who);
    printf("hello %s\n", name);
}

int main(void)
{
    greet("Ann");
    greet("Bartholomew the Second");
    return 0;
}
