/* Calls longjmp with a jmp_buf that setjmp never filled. */
#include <stdio.h>
#include <setjmp.h>

static jmp_buf never_set;

int main(void)
{
    printf("jumping\n");
    longjmp(never_set, 1);
    printf("not reached\n");
    return 0;
}
