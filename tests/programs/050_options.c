/* Parses options in the old style: -v, -n COUNT, -sTEXT, "--" and plain operands. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Handles options from the left until an operand or -- turns up, then prints each operand count
   times on its own line; both loops share i, which must rest on the first operand when the options
   end. */
int main(int argc, char **argv)
{
    int verbose = 0, count = 1, i, j, operands = 0;
    char *sep = ",";

    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--") == 0) {
            /* Steps past the -- itself, so that the operands after it may begin with a dash. */
            i++;
            break;
        }
        if (argv[i][0] != '-')
            break;
        /* Only the character after the dash decides, so -vv raises verbose once. */
        switch (argv[i][1]) {
        case 'v':
            verbose++;
            break;
        case 'n':
            if (i + 1 >= argc) {
                printf("-n needs a count\n");
                return 2;
            }
            /* Moving i here keeps the count from being taken as the next argument. */
            count = atoi(argv[++i]);
            break;
        case 's':
            /* Points into the argument just after -s, so a bare -s gives an empty separator. */
            sep = argv[i] + 2;
            break;
        default:
            printf("unknown option %s\n", argv[i]);
            return 2;
        }
    }
    printf("verbose %d, count %d, separator \"%s\"\n", verbose, count, sep);
    for (; i < argc; i++) {
        operands++;
        for (j = 0; j < count; j++)
            printf("%s%s", j ? sep : "", argv[i]);
        printf("\n");
    }
    if (verbose)
        printf("%d operands\n", operands);
    return operands == 0 ? 1 : 0;
}
