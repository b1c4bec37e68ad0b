/* Loops, branches and jumps of every statement form: nested loops left by break and
   continue, returns from inside loops, do loops, empty statements and bodies, blocks with
   initialisers, a switch inside a loop, a goto, and statements that follow a call whose
   arguments run over lines. */
#include <stdio.h>

/* Runs small functions whose results depend on which loop a jump leaves, and prints those results
   from main. The shared grid must be filled before find_in_grid searches it. The later loops in
   main reuse i, j, n and sum, so the last printed lines depend on values left by earlier loops. */
struct pair {
    int a, b;
};

static int grid[6][6];

struct pair make(int a, int b)
{
    struct pair p;

    p.a = a;
    p.b = b;
    return p;
}

/* The break ends just the inner loop, so j never exceeds i in a result. With k 12 and limit 20 the
   first hit is 4 * 3, returned as 403; no hit gives -1. */
int first_multiple(int k, int limit)
{
    int i, j;

    for (i = 1; i < limit; i++)
        for (j = 1; j < limit; j++) {
            if (j > i)
                break;
            if ((i * j) % k)
                continue;
            return i * 100 + j;
        }
    return -1;
}

int count_down(int n)
{
    int steps = 0;

    while (1) {
        do {
            if (n <= 0)
                return steps;
            n -= 3;
            steps++;
            /* The continue goes to the test n > 5, not to the top of the body, so odd values miss
               the 10. From 2 the value falls to -1, and -1 % 2 is -1, which counts as true. */
            if (n % 2)
                continue;
            steps += 10;
        } while (n > 5);
        steps += 100;
    }
}

int find_in_grid(int wanted)
{
    int r, c;

    for (r = 0; r < 6; r++)
        for (c = 0; c < 6; c++)
            if (grid[r][c] == wanted)
                goto found;
    return -1;
found:
    return r * 6 + c;
}

int kinds(int n)
{
    int i, total = 0;

    for (i = 0; i < n; i++) {
        switch (i % 4) {
        case 0:
            total += 1;
            break;
        /* Control falls from here into case 2, whose continue steps the for loop and skips the
           doubling: over i = 0, 1, 2 the total goes 2, 7, 10. */
        case 1: {
            int k;
            for (k = 0; k < i; k++)
                total += 2;
        }
        case 2:
            total += 3;
            continue;
        default:
            break;
        }
        total *= 2;
        if (total > 1000)
            break;
    }
    return total;
}

int main(void)
{
    int i, j, n = 0;
    long sum = 0L;
    struct pair p;

    for (i = 0; i < 6; i++)
        for (j = 0; j < 6; j++)
            grid[i][j] = i * j + i;
    printf("first multiples: %d %d %d\n", first_multiple(7, 20), first_multiple(12, 20),
           first_multiple(97, 10));
    printf("count down: %d %d %d\n", count_down(0), count_down(20), count_down(41));
    printf("grid: %d %d %d\n", find_in_grid(12), find_in_grid(25), find_in_grid(99));
    printf("kinds: %d %d\n", kinds(3), kinds(20));
    for (i = 0; i < 10; i++) {
        int square = i * i;
        {
            int cube = square * i;
            if (cube % 2 == 0)
                ;
            else
                sum += cube;
        }
        printf("%d%s",
               square,
               i < 9 ? " " : "\n");
        n += square;
        if (n > 200)
            break;
    }
    printf("n %d sum %ld i %d\n", n, sum, i);
    for (i = 0, j = 10; i < j; i++, j--)
        ;
    for (;;) {
        if (++n % 7 == 0)
            break;
    }
    i = 0;
    while (i < 5)
        i += 2;
    do
        i--;
    while (i > 3);
    p = make(i, n);
    printf("i %d j %d n %d pair %d %d\n", i, j, n, p.a, p.b);
    for (i = 0; i < 4; i++) {
        /* Both arguments are computed from the old p before the result overwrites it. Starting
           from 3 and 210, b becomes 213, 423, 636 and 1059, so sum stays as it was. */
        p = make(p.b, p.a + p.b);
        if (p.b > 100)
            continue;
        sum += p.b;
    }
    printf("sum %ld pair %d %d\n", sum, p.a, p.b);
    return 0;
}
