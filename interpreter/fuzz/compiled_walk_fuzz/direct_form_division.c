/* A compound division by an object that reaches zero in a for's third expression, on a line
   of its own: the fault is raised on that line. */
#include <stdio.h>

int main(void)
{
    int i, z = 3, n = 0;
    for (i = 100; i > 0;
         i /= z)
    {
        n++;
        z--;
        printf("%d %d\n", i, z);
    }
    return n;
}
