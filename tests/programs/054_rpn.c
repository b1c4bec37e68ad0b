/* A reverse Polish calculator on doubles, with a stack, reading tokens with scanf. */
#include <stdio.h>
#include <stdlib.h>
#include <math.h>

/* Reads blank-separated tokens and works on one shared stack, where operators replace their
   operands with the result and = removes the value it prints. sp is both the number of stored
   values and the next free index. push drops a value when the stack is full and pop yields 0.0
   when it is empty, and the main loop carries on in both cases. */
#define MAXSTACK 32

static double stack[MAXSTACK];
static int sp;

int push(double v)
{
    if (sp == MAXSTACK) {
        printf("stack full\n");
        return 0;
    }
    stack[sp++] = v;
    return 1;
}

double pop(void)
{
    if (sp == 0) {
        printf("stack empty\n");
        return 0.0;
    }
    return stack[--sp];
}

int main(void)
{
    char token[40];
    double a, b;

    while (scanf("%39s", token) == 1) {
        /* A minus with something after it starts a number; a lone minus is left for the
           subtraction branch. */
        if ((token[0] >= '0' && token[0] <= '9') || (token[0] == '-' && token[1] != '\0'))
            push(atof(token));
        else if (token[1] == '\0' && token[0] == '+')
            push(pop() + pop());
        else if (token[1] == '\0' && token[0] == '*')
            push(pop() * pop());
        else if (token[1] == '\0' && token[0] == '-') {
            /* The right operand is on top and must come off first: 7 2 - gives 5. */
            b = pop();
            push(pop() - b);
        } else if (token[1] == '\0' && token[0] == '/') {
            b = pop();
            a = pop();
            if (b == 0.0) {
                printf("division by zero\n");
                /* Stands in for the quotient, so a later operator still finds a value here. */
                push(0.0);
            } else
                push(a / b);
        } else if (token[0] == 's')
            push(sqrt(pop()));
        else if (token[0] == '=') {
            a = pop();
            printf("result %.6g (depth %d)\n", a, sp);
        }
        else
            printf("unknown token %s\n", token);
    }
    return 0;
}
