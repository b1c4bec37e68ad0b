/* errno after a failed fopen, and errno as an lvalue that the program may clear. */
#include <stdio.h>
#include <errno.h>

int main(void)
{
    FILE *fp;

    errno = 0;
    fp = fopen("no-such-directory/no-such-file.txt", "r");
    printf("fopen failed: %d\n", fp == NULL);
    printf("errno set: %d, is ENOENT: %d\n", errno != 0, errno == ENOENT);
    errno = 0;
    printf("errno cleared: %d\n", errno == 0);
    fp = fopen("no-such-directory/other.txt", "r");
    printf("second failure sets it again: %d\n", fp == NULL && errno == ENOENT);
    return 0;
}
