/* Command-line arguments: counts them, prints them, and sums those that are numbers. */
#include <stdio.h>
#include <stdlib.h>

/* Lists the arguments and adds up those that consist of decimal digits after at most one sign. */
int is_number(char *s)
{
    if (*s == '-' || *s == '+')
        s++;
    /* An empty string or a lone sign has no digits, and the loop below would accept it. */
    if (*s == '\0')
        return 0;
    for (; *s; s++)
        if (*s < '0' || *s > '9')
            return 0;
    return 1;
}

int main(int argc, char *argv[])
{
    int i, numbers = 0;
    long sum = 0;

    printf("%d arguments after the program name\n", argc - 1);
    for (i = 1; i < argc; i++) {
        printf("argv[%d] = \"%s\"", i, argv[i]);
        if (is_number(argv[i])) {
            sum += atol(argv[i]);
            numbers++;
            printf(" (number)");
        }
        printf("\n");
    }
    printf("%d numbers, sum %ld\n", numbers, sum);
    /* The C standard guarantees a null pointer after the last argument. */
    printf("argv[argc] is %s\n", argv[argc] == NULL ? "NULL" : "not NULL");
    return 0;
}
