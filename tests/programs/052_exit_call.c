/* exit() called deep inside nested calls ends the program at once with its status. */
#include <stdio.h>
#include <stdlib.h>

void level3(int n)
{
    printf("level 3 with %d\n", n);
    if (n > 2) {
        printf("leaving with exit(%d)\n", n * 14);
        exit(n * 14);
    }
    printf("level 3 returns\n");
}

void level2(int n)
{
    level3(n);
    printf("level 2 returns\n");
}

void level1(int n)
{
    level2(n + 1);
    printf("level 1 returns\n");
}

int main(void)
{
    level1(1);
    level1(2);
    printf("not reached\n");
    return 0;
}
