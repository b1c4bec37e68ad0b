/* A switch body without braces is one statement: a value that matches none of its labels
   runs nothing. */
#include <stdio.h>

int main(void)
{
    int x, n = 0;

    for (x = 0; x < 3; x++) {
        switch (x) case 1: printf("one at %d\n", x);
        switch (x) case 0: case 2: n += x + 1;
        switch (x) default: n += 10;
    }
    printf("n = %d\n", n);
    if (n == 0)
        switch (n) case 0: printf("not printed\n");
    else
        printf("else taken\n");
    return 0;
}
