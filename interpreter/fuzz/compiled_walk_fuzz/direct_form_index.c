/* An element store whose index runs past the array's end inside a loop. */
#include <stdio.h>

char cells[5];

int main(void)
{
    int i, v = 7;
    for (i = 0; i < 8; i++) {
        cells[i] = v;
        printf("%d\n", i);
    }
    return cells[0];
}
