/* A statement after a call whose ")" stands on a later line, on that line: the walk is on the
   line of the "(" there. */
#include <stdio.h>
int main(void)
{
    int n;
    printf("x\n"
)  ;  n = 1;
    return 0 0;
}
