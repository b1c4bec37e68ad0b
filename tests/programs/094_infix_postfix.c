/* Converts infix expressions to postfix with an operator stack, then evaluates the postfix form. */
#include <stdio.h>
#include <string.h>

static char ops[64];
static int nops;
static long values[64];
static int nvalues;

/* Returns 0 for whatever is not an operator, which lets to_postfix skip blanks and stop popping at
   an open parenthesis. */
int precedence(char op)
{
    switch (op) {
    case '^':
        return 3;
    case '*':
    case '/':
        return 2;
    case '+':
    case '-':
        return 1;
    }
    return 0;
}

/* Each input character adds at most two to out, so out needs twice the length of in plus one for
   the terminator. */
void to_postfix(char *in, char *out)
{
    int j = 0;

    nops = 0;
    for (; *in; in++) {
        if (*in >= '0' && *in <= '9') {
            while (*in >= '0' && *in <= '9')
                out[j++] = *in++;
            out[j++] = ' ';
            /* The digit loop has already gone one past the number; without this step back the for
               loop would skip the character after it. */
            in--;
        } else if (*in == '(')
            ops[nops++] = '(';
        else if (*in == ')') {
            /* Operators inside the parentheses go out first, and then the opening one is dropped
               from the stack. */
            while (nops > 0 && ops[nops - 1] != '(') {
                out[j++] = ops[--nops];
                out[j++] = ' ';
            }
            if (nops > 0)
                nops--;
        } else if (precedence(*in) > 0) {
            /* On equal precedence the older operator goes out first, so 8-3-2 becomes 8 3 - 2 -.
               The exception is ^, which groups from the right: 2^3^2 becomes 2 3 2 ^ ^, which is
               512. */
            while (nops > 0 && precedence(ops[nops - 1]) > 0 &&
                   (precedence(ops[nops - 1]) > precedence(*in) ||
                    (precedence(ops[nops - 1]) == precedence(*in) && *in != '^'))) {
                out[j++] = ops[--nops];
                out[j++] = ' ';
            }
            ops[nops++] = *in;
        }
    }
    while (nops > 0) {
        out[j++] = ops[--nops];
        out[j++] = ' ';
    }
    out[j] = '\0';
}

/* An exponent of zero or less gives 1, as the loop does not run. */
long power(long b, long e)
{
    long r = 1;

    while (e-- > 0)
        r *= b;
    return r;
}

long evaluate(char *postfix)
{
    long a, b, n;
    char *p = postfix;

    nvalues = 0;
    while (*p) {
        if (*p >= '0' && *p <= '9') {
            n = 0;
            while (*p >= '0' && *p <= '9')
                n = n * 10 + (*p++ - '0');
            values[nvalues++] = n;
        } else if (*p != ' ') {
            /* The right operand was pushed last, so it comes off first; the order matters for -, /
               and ^. */
            b = values[--nvalues];
            a = values[--nvalues];
            switch (*p) {
            case '+': a += b; break;
            case '-': a -= b; break;
            case '*': a *= b; break;
            /* A zero divisor gives 0 instead of dividing. */
            case '/': a = b != 0 ? a / b : 0; break;
            case '^': a = power(a, b); break;
            }
            values[nvalues++] = a;
            p++;
        } else
            p++;
    }
    return values[0];
}

int main(void)
{
    char line[80], postfix[160];

    while (fgets(line, sizeof(line), stdin) != NULL) {
        line[strlen(line) - 1] = '\0';
        to_postfix(line, postfix);
        printf("%-22s -> %-28s = %ld\n", line, postfix, evaluate(postfix));
    }
    return 0;
}
