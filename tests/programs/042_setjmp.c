/* setjmp and longjmp for error recovery out of nested calls, and longjmp with the value 0. */
#include <stdio.h>
#include <setjmp.h>

/* Recovers from failures in nested calls by jumping back to the latest setjmp on one shared
   buffer. The buffer must be set before any call that may jump, and the function that set it must
   still be running. depth_reached is static, so it still tells how deep the calls went after the
   jump. */
static jmp_buf recover;
static int depth_reached;

void parse_level(int depth, int fail_depth)
{
    depth_reached = depth;
    if (depth == fail_depth)
        longjmp(recover, depth * 10);
    if (depth < 5)
        parse_level(depth + 1, fail_depth);
}

int attempt(int fail_depth)
{
    int code;

    /* attempt(3) comes back here with code 30. attempt(9) never jumps, because the recursion stops
       at depth 5, and code stays 0. */
    if ((code = setjmp(recover)) == 0) {
        parse_level(1, fail_depth);
        printf("no failure, deepest level %d\n", depth_reached);
    } else
        printf("recovered with code %d at depth %d\n", code, depth_reached);
    return code;
}

int safe_divide(int a, int b)
{
    if (b == 0)
        longjmp(recover, 0);
    return a / b;
}

int main(void)
{
    static int divisors[] = { 4, 0, 3 };
    /* Static storage keeps the loop counter well defined after longjmp. */
    static int i;
    int r;

    printf("attempt(3) = %d\n", attempt(3));
    printf("attempt(9) = %d\n", attempt(9));
    printf("attempt(5) = %d\n", attempt(5));
    for (i = 0; i < 3; i++) {
        if (setjmp(recover) == 0) {
            r = safe_divide(100, divisors[i]);
            printf("100 / %d = %d\n", divisors[i], r);
        } else
            printf("division by %d refused (longjmp 0 gives 1)\n", divisors[i]);
    }
    return 0;
}
