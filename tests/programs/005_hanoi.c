/* Towers of Hanoi: prints the moves for 4 discs and counts them for more. */
#include <stdio.h>

static long moves;

void hanoi(int n, char from, char to, char via, int print)
{
    if (n == 0)
        return;
    hanoi(n - 1, from, via, to, print);
    moves++;
    if (print)
        printf("move disc %d from %c to %c\n", n, from, to);
    hanoi(n - 1, via, to, from, print);
}

int main(void)
{
    int n;

    hanoi(4, 'A', 'C', 'B', 1);
    printf("4 discs: %ld moves\n", moves);
    for (n = 1; n <= 10; n++) {
        moves = 0;
        hanoi(n, 'A', 'C', 'B', 0);
        printf("%2d discs: %4ld moves\n", n, moves);
    }
    return 0;
}
