/* Automatic arrays and structs with short lists: what the list leaves out is zero. */
#include <stdio.h>
#include <string.h>

struct point {
    int x;
    int y;
    long z;
};

void fill(int round)
{
    int a[6] = { 1, 2 };
    char buf[16] = { 0 };
    char name[10] = "ab";
    struct point p = { 5 };
    struct point q[3] = { { 1, 2, 3L } };
    int i;

    buf[0] = (char) ('a' + round);
    for (i = 0; i < 6; i++)
        printf("%d ", a[i]);
    printf("| %s %d | %s %d%d |", buf, (int) strlen(buf), name, name[5], name[9]);
    printf(" %d %d %ld | %d %d %ld\n", p.x, p.y, p.z, q[2].x, q[1].y, q[2].z);
    /* Leave other bytes in the frame for the next call. */
    for (i = 0; i < 6; i++)
        a[i] = 99;
    for (i = 0; i < 15; i++)
        buf[i] = (char) 'z';
    p.y = 77;
    q[2].z = 88L;
}

int main(void)
{
    int round;
    for (round = 0; round < 3; round++)
        fill(round);
    return 0;
}
