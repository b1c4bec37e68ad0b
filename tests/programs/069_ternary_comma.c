/* The conditional operator, the comma operator and short-circuit evaluation with side effects. */
#include <stdio.h>

/* Shows which operands are evaluated by counting calls to touch, which hands its argument back
   unchanged. main clears calls before each counted test, so a printed count belongs to one
   expression. */
static int calls;

int touch(int v)
{
    calls++;
    return v;
}

char *sign_name(int v)
{
    return v < 0 ? "negative" : v == 0 ? "zero" : "positive";
}

int main(void)
{
    int a = 5, b = 0, c, i, j;

    calls = 0;
    if (touch(0) && touch(1))
        printf("not printed\n");
    printf("0 && x: %d call(s)\n", calls);
    calls = 0;
    if (touch(1) || touch(1))
        printf("1 || x: %d call(s)\n", calls);
    calls = 0;
    /* touch(0) ends the chain, so touch(3) is not called and c is 0 after 3 calls. */
    c = touch(1) && touch(2) && touch(0) && touch(3);
    printf("chain gives %d after %d calls\n", c, calls);
    calls = 0;
    c = a > 3 ? touch(10) : touch(20);
    printf("conditional picked %d with %d call\n", c, calls);
    printf("%d is %s, %d is %s, %d is %s\n", -4, sign_name(-4), 0, sign_name(0), 9, sign_name(9));
    /* The commas run left to right: a becomes 6, b becomes 2, then c gets 12. */
    c = (a++, b += 2, a * b);
    printf("comma expression %d (a %d, b %d)\n", c, a, b);
    for (i = 0, j = 10; i < j; i += 3, j -= 2)
        printf("i %d j %d\n", i, j);
    b = a > 5 && (c = 99) > 0;
    printf("b %d c %d\n", b, c);
    a = 0;
    /* With a at 0 the && stops before the division by a. */
    b = a != 0 && 10 / a > 1;
    printf("guarded division: %d\n", b);
    printf("nested: %d\n", a ? 1 : b ? 2 : 3);
    return 0;
}
