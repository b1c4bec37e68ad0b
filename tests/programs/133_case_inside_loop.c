/* case labels inside a statement of the switch body: the unrolled copy loop and labels
   inside blocks and branches are reached as C reaches them. */
#include <stdio.h>

static void copy(char *to, const char *from, int count)
{
    int n = (count + 7) / 8;

    if (count <= 0)
        return;
    switch (count % 8) {
    case 0: do { *to++ = *from++;
    case 7:      *to++ = *from++;
    case 6:      *to++ = *from++;
    case 5:      *to++ = *from++;
    case 4:      *to++ = *from++;
    case 3:      *to++ = *from++;
    case 2:      *to++ = *from++;
    case 1:      *to++ = *from++;
            } while (--n > 0);
    }
}

static int classify(int x)
{
    int n = 0;

    switch (x) {
    case 0:
        if (x) {
    case 1:
            n += 1;
        } else {
    case 2:
            n += 20;
        }
        break;
    case 3:
        {
            n += 300;
    default:
            n += 4000;
        }
    }
    return n;
}

int main(void)
{
    const char *text = "abcdefghijklmnopqrstuvwxyz";
    char buffer[30];
    int count, i;

    for (count = 0; count <= 26; count += 5) {
        for (i = 0; i < 29; i++)
            buffer[i] = '.';
        buffer[29] = '\0';
        copy(buffer, text, count);
        printf("%2d [%s]\n", count, buffer);
    }
    for (i = 0; i < 6; i++)
        printf("classify(%d) = %d\n", i, classify(i));
    return 0;
}
