/* Static locals keep their values between calls; globals are shared and start at zero; an extern
   declaration lets code use a global that is defined further down. */
#include <stdio.h>

int calls;
static int total = 100;
char message[32];
extern int limit;

int counter(void)
{
    static int count = 0;

    count++;
    calls++;
    return count;
}

int running_sum(int x)
{
    static int sum;

    sum += x;
    calls++;
    return sum;
}

int next_id(void)
{
    static int id = 1000;

    return id < 1000 + limit ? id++ : -1;
}

int main(void)
{
    int i, first, second;

    printf("globals start: calls %d, total %d, message \"%s\"\n", calls, total, message);
    for (i = 0; i < 3; i++)
        printf("counter() = %d\n", counter());
    for (i = 1; i <= 5; i++)
        printf("running_sum(%d) = %d\n", i, running_sum(i));
    first = next_id();
    second = next_id();
    printf("ids: %d %d %d", first, second, next_id());
    printf(", then %d\n", next_id());
    total -= calls;
    printf("calls %d, total %d\n", calls, total);
    return 0;
}

int limit = 3;
