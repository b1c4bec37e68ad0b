/* An automatic array sized by a parameter: the dialect's dimensions are constants. */
#include <stdio.h>

static void fill(int n)
{
    char line[n];
    int i;

    for (i = 0; i < n - 1; i++)
        line[i] = '-';
    line[n - 1] = '\0';
    printf("%s\n", line);
}

int main(void)
{
    fill(10);
    return 0;
}
