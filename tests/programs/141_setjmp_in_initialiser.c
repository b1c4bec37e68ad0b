/* setjmp as the initialiser of an automatic variable, the way most programs write it:
   at the head of a function body with a retry loop driven by longjmp from a later
   call, followed by declarators and declarations that use its value, in a block run
   again on every pass of a loop, and with the longjmp coming while the initialiser is
   still being evaluated. */
#include <stdio.h>
#include <setjmp.h>

static jmp_buf retry;
static jmp_buf inner;
static jmp_buf early;
static int attempts = 0;

static void attempt(int code)
{
    attempts++;
    printf("attempt %d fails with %d\n", attempts, code);
    longjmp(retry, code);
}

static int fail_now(void)
{
    longjmp(early, 5);
    return 0;
}

static int early_result(void)
{
    int r = setjmp(early) == 0 ? fail_now() : 7;

    return r;
}

static int total = 0;

static void loop_blocks(void)
{
    int i;

    for (i = 0; i < 3; i++) {
        int got = setjmp(inner), doubled = got * 2;

        if (got == 0)
            longjmp(inner, i + 1);
        total += doubled;
        printf("pass %d: got %d, doubled %d\n", i, got, doubled);
    }
}

int main(void)
{
    int code = setjmp(retry), shown = code + 100;
    int after = shown * 2;

    printf("code %d shown %d after %d\n", code, shown, after);
    if (code < 3)
        attempt(code + 1);
    loop_blocks();
    printf("total %d\n", total);
    printf("early %d\n", early_result());
    printf("attempts %d\n", attempts);
    return 0;
}
