/* Automatic arrays with brace initialisers, also through typedef'd array types: each run of
   the declaration stores the list again, in a loop and in a function called more than once. */
#include <stdio.h>

typedef int Trio[3];
typedef char Word[6];

struct pair {
    int a;
    long b;
};

/* The sum is taken before each weight is overwritten, so the result is 100 + step: 101 and then
   102. Had weights kept its contents between calls, the second sum would start from four ones. */
static int total(int step)
{
    int weights[4] = { 10, 20, 30, 40 };
    long big[2] = { 70000L, -3L };
    double halves[3] = { 0.5, 1.5, 2.25 };
    int i, sum = 0;

    for (i = 0; i < 4; i++) {
        sum += weights[i];
        weights[i] = step;
    }
    printf("big %ld %ld halves %.2f %.2f %.2f\n", big[0], big[1], halves[0], halves[1], halves[2]);
    return sum + weights[0];
}

int main(void)
{
    int round;

    /* The lists are stored again at the top of each round, so the changes made further down never
       reach the next round's first two lines. */
    for (round = 0; round < 3; round++) {
        int b[3] = { 1, 2, 3 };
        Trio t = { 4, 5, 6 };
        Word w = { 'h', 'i', '\0' };
        char *names[2] = { "left", "right" };
        int m[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
        /* The flat list fills row by row, so flat[0][1] is 8 and flat[1][1] is 10. */
        int flat[2][2] = { 7, 8, 9, 10 };
        struct pair p[2] = { { 1, 100000L }, { 2, -5L } };
        /* The literal is copied into the array, so its first letter can be changed below; names
           holds only pointers. */
        char text[8] = "abc";

        printf("%d %d %d | %d %d %d | %s %s %s\n", b[0], b[1], b[2], t[0], t[1], t[2], w, names[0], names[1]);
        printf("%d %d %d %d | %d %d | %d %ld %d %ld | %s\n", m[0][0], m[0][2], m[1][0], m[1][2], flat[0][1],
               flat[1][1], p[0].a, p[0].b, p[1].a, p[1].b, text);
        /* round goes from 0 to 2, so each round changes a different element of the three. */
        b[round] = 99;
        t[round] = 99;
        m[1][round] = 0;
        w[0] = 'X';
        text[0] = 'Z';
        printf("changed %d %d %d %s %s\n", b[round], t[round], m[1][round], w, text);
    }
    printf("total %d\n", total(1));
    printf("total %d\n", total(2));
    {
        Trio once = { 11, 12, 13 };
        printf("once %d %d %d\n", once[0], once[1], once[2]);
    }
    return 0;
}
