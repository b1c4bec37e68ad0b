/* An array stack used to check that brackets balance, one line of standard input at a time. */
#include <stdio.h>
#include <string.h>

/* Checks each input line by pushing opening brackets and matching each closing one against the
   latest opener. The stack is shared static state that check empties for every line. main prints
   the index left in where as a column counted from 1. */
#define DEPTH 64

static char stack[DEPTH];
static int top;

int push(char c)
{
    if (top == DEPTH)
        return 0;
    stack[top++] = c;
    return 1;
}

int pop(void)
{
    /* An empty stack gives 0, which matches no opener, so a stray closing bracket fails in check. */
    return top > 0 ? stack[--top] : 0;
}

char partner(char c)
{
    switch (c) {
    case ')':
        return '(';
    case ']':
        return '[';
    case '}':
        return '{';
    }
    return 0;
}

int check(char *s, int *where)
{
    int i;

    top = 0;
    for (i = 0; s[i] != '\0' && s[i] != '\n'; i++) {
        *where = i;
        if (s[i] == '(' || s[i] == '[' || s[i] == '{') {
            if (!push(s[i]))
                return 0;
        } else if (s[i] == ')' || s[i] == ']' || s[i] == '}') {
            if (pop() != partner(s[i]))
                return 0;
        }
    }
    *where = i;
    /* Leftover openers also fail, with where at the line's end: "(a" reports column 3. */
    return top == 0;
}

int main(void)
{
    char line[128];
    int where, lineno = 0, good = 0;

    while (fgets(line, sizeof(line), stdin) != NULL) {
        lineno++;
        line[strlen(line) - 1] = '\0';
        if (check(line, &where)) {
            printf("%2d: balanced   \"%s\"\n", lineno, line);
            good++;
        } else
            printf("%2d: unbalanced \"%s\" (at column %d)\n", lineno, line, where + 1);
    }
    printf("%d of %d lines balanced\n", good, lineno);
    return 0;
}
