/* Function pointers: passed as arguments, stored in variables, in a struct table and in an array. */
#include <stdio.h>
#include <string.h>

/* Passes functions as values: fold combines an array through one, map rewrites an array in place
   through one, and run picks one by name from a table. Calls work with or without an explicit
   dereference, as C treats both alike. */
int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
int mul(int a, int b) { return a * b; }
int max(int a, int b) { return a > b ? a : b; }

/* Works from left to right with acc as the first operand, which matters for sub. An empty array
   returns start, so sums begin at 0 and products at 1. */
int fold(int a[], int n, int (*op)(int, int), int start)
{
    int i, acc = start;

    for (i = 0; i < n; i++)
        acc = op(acc, a[i]);
    return acc;
}

int square(int x) { return x * x; }
int negate(int x) { return -x; }

void map(int a[], int n, int (*f)(int))
{
    int i;

    for (i = 0; i < n; i++)
        a[i] = (*f)(a[i]);
}

struct command {
    char *name;
    int (*fn)(int, int);
};

static struct command commands[] = {
    { "add", add }, { "sub", sub }, { "mul", mul }, { "max", max }
};

static int (*unary[2])(int) = { square, negate };

int run(char *name, int a, int b)
{
    int i;

    /* The bound must match the number of entries in commands. */
    for (i = 0; i < 4; i++)
        if (strcmp(commands[i].name, name) == 0)
            return commands[i].fn(a, b);
    printf("no command %s\n", name);
    /* 0 can also be a real result, so the message is what marks an unknown name. */
    return 0;
}

int main(void)
{
    static int nums[] = { 3, 1, 4, 1, 5 };
    int (*op)(int, int);
    int i;

    /* For max, start has to be no larger than the biggest element. */
    printf("sum %d, product %d, max %d\n", fold(nums, 5, add, 0), fold(nums, 5, mul, 1),
           fold(nums, 5, max, -100));
    op = sub;
    printf("op(10, 4) = %d\n", op(10, 4));
    op = &mul;
    printf("(*op)(6, 7) = %d\n", (*op)(6, 7));
    printf("run: %d %d %d %d\n", run("add", 2, 3), run("sub", 2, 3), run("mul", 2, 3),
           run("max", 2, 3));
    run("div", 1, 1);
    map(nums, 5, square);
    for (i = 0; i < 5; i++)
        printf("%d ", nums[i]);
    printf("\n");
    for (i = 0; i < 2; i++)
        printf("unary[%d](7) = %d\n", i, unary[i](7));
    printf("same function: %d\n", op == mul);
    return 0;
}
