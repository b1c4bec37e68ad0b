/* A struct with bit-fields at file level: the dialect has no bit-fields. */
#include <stdio.h>

struct flags {
    unsigned ready:1;
    unsigned mode:3;
};

int main(void)
{
    struct flags f;

    f.ready = 1;
    printf("%u\n", f.ready);
    return 0;
}
