/* A recursive-descent calculator for + - * / %, unary minus and parentheses, one expression per line. */
#include <stdio.h>
#include <string.h>

/* Evaluates each line while parsing it, with one function for each level of precedence: expression
   adds up terms, term combines primaries, and primary returns to expression for parentheses. They
   all advance the shared pos, so each starts where the last one stopped. Errors are noted in
   failed, 1 for syntax and 2 for a zero divisor, while parsing goes on; main must set both
   variables before each line. */
static char *pos;
static int failed;

long expression(void);

void skip_blanks(void)
{
    while (*pos == ' ' || *pos == '\t')
        pos++;
}

long primary(void)
{
    long value = 0;

    skip_blanks();
    if (*pos == '(') {
        pos++;
        value = expression();
        skip_blanks();
        if (*pos == ')')
            pos++;
        else
            failed = 1;
        return value;
    }
    if (*pos == '-') {
        pos++;
        /* Calling primary again lets signs pile up, so --5 gives 5. */
        return -primary();
    }
    if (*pos < '0' || *pos > '9') {
        failed = 1;
        return 0;
    }
    /* Builds the number from the left: 42 is 4, then 4 * 10 + 2. */
    while (*pos >= '0' && *pos <= '9')
        value = value * 10 + (*pos++ - '0');
    return value;
}

long term(void)
{
    long value = primary(), right;
    char op;

    /* Looping instead of recursing groups from the left: 20/2/5 is 10/5, which is 2. */
    for (;;) {
        skip_blanks();
        op = *pos;
        if (op != '*' && op != '/' && op != '%')
            return value;
        pos++;
        right = primary();
        /* A zero right operand of / or % sets failed and leaves value as it was. */
        if (op == '*')
            value *= right;
        else if (right == 0)
            failed = 2;
        else if (op == '/')
            value /= right;
        else
            value %= right;
    }
}

long expression(void)
{
    long value = term();

    for (;;) {
        skip_blanks();
        if (*pos == '+') {
            pos++;
            value += term();
        } else if (*pos == '-') {
            pos++;
            value -= term();
        } else
            return value;
    }
}

int main(void)
{
    char line[100];
    long value;

    while (fgets(line, sizeof(line), stdin) != NULL) {
        line[strlen(line) - 1] = '\0';
        if (line[0] == '\0')
            continue;
        pos = line;
        failed = 0;
        value = expression();
        skip_blanks();
        /* Leftover text, as in 2), is an error too, but must not replace one already noted. */
        if (*pos != '\0' && !failed)
            failed = 1;
        if (failed == 2)
            printf("%-24s division by zero\n", line);
        else if (failed)
            printf("%-24s syntax error near \"%s\"\n", line, pos);
        else
            printf("%-24s = %ld\n", line, value);
    }
    return 0;
}
