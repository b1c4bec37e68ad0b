/* The limits that do not depend on the width of int, and checks on those that do. */
#include <stdio.h>
#include <limits.h>

int main(void)
{
    printf("CHAR_BIT %d\n", CHAR_BIT);
    printf("SCHAR_MIN %d, SCHAR_MAX %d, UCHAR_MAX %d\n", SCHAR_MIN, SCHAR_MAX, UCHAR_MAX);
    printf("CHAR_MIN %d, CHAR_MAX %d\n", CHAR_MIN, CHAR_MAX);
    printf("SHRT_MIN %d, SHRT_MAX %d\n", SHRT_MIN, SHRT_MAX);
    printf("USHRT_MAX %ld\n", (long) USHRT_MAX);
    printf("INT_MAX at least 32767: %d\n", INT_MAX >= 32767);
    printf("LONG_MAX at least 2147483647: %d\n", LONG_MAX >= 2147483647L);
    printf("LONG_MIN at most -2147483647: %d\n", LONG_MIN <= -2147483647L);
    return 0;
}
