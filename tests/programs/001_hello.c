/* The first program: puts, putchar and printf. */
#include <stdio.h>

int main(void)
{
    int i;

    puts("Hello, world!");
    printf("Hello from printf, %s.\n", "again");
    for (i = 0; i < 5; i++)
        putchar('a' + i);
    putchar('\n');
    printf("%d + %d = %d\n", 2, 3, 2 + 3);
    return 0;
}
