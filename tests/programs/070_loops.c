/* while, do-while and for loops with break and continue, nested loops and a multiplication table. */
#include <stdio.h>

/* Runs the loop forms one after another and prints what each produces, reusing the same few
   counters, which are set again before each loop. */
int main(void)
{
    int i, j, n, sum;

    for (i = 1; i <= 9; i++) {
        for (j = 1; j <= 9; j++)
            printf("%3d", i * j);
        printf("\n");
    }
    n = 0;
    while (1) {
        n++;
        if (n % 2 == 0)
            continue;
        /* Even values have already gone back to the top, so 11 is the last number printed and 13
           ends the loop. */
        if (n > 11)
            break;
        printf("odd %d\n", n);
    }
    i = 10;
    do {
        printf("do-while runs once with i = %d\n", i);
    } while (i < 5);
    sum = 0;
    i = 0;
    do
        sum += ++i;
    while (i < 100);
    printf("sum 1..100 = %d\n", sum);
    for (i = 2; i < 40; i++) {
        for (j = 2; j * j <= i; j++)
            if (i % j == 0)
                break;
        /* This holds only if no divisor stopped the inner loop, so i is prime; 9 stops at j = 3,
           where 9 > 9 fails. */
        if (j * j > i)
            printf("%d ", i);
    }
    printf("\n");
    for (i = 0; i < 3; i++) {
        j = 0;
        while (j < 5) {
            if (j == 3)
                break;
            j++;
        }
        printf("inner loop stopped at %d, outer %d\n", j, i);
    }
    for (i = 10; i > 0; i /= 2)
        printf("halving %d\n", i);
    return 0;
}
