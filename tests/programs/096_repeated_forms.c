/* Every kind of expression run many times over, so that later runs of each take the
   same path as the first: mixed char, int and long arithmetic, shifts and comparisons,
   short-circuit and ?: operands with side effects, comma lists, casts, subscripts,
   members through . and ->, pointer steps, and compound assignments of every kind. */
#include <stdio.h>

struct point {
    int x;
    long y;
    char tag;
};

struct box {
    struct point corner[2];
    struct box *next;
    int id;
};

enum colour { RED, GREEN = 5, BLUE };

static int grid[4][5];
static long totals[6];
static struct box boxes[3];
static int calls;

int bump(void);
long mix(int a, long b, char c);
int depth_sum(int n);

int bump(void)
{
    calls++;
    return calls;
}

long mix(int a, long b, char c)
{
    long r;
    int k;

    r = 0L;
    for (k = 0; k < 3; k++) {
        r += (long) a * k - b / (k + 1) + c;
        r ^= (long) (k << 3);
        r = r % 100000L;
    }
    return r;
}

/* Locals of each call have their own place: the same expressions run in every frame. */
int depth_sum(int n)
{
    int here;
    int below;

    here = n * 3 - 1;
    if (n <= 0)
        return 0;
    below = depth_sum(n - 1);
    return here + below - (here > below ? 1 : 0);
}

int main(void)
{
    int i, j, k, n;
    long l, m;
    char c;
    unsigned u;
    double d;
    int *p;
    struct point pt;
    struct point *pp;
    struct box *b;
    int hits;

    /* integers of every width, signs and widths mixed */
    l = 0L;
    c = 0;
    for (i = -20; i < 20; i++) {
        n = i * 7 - 3;
        m = (long) n * 1000L + i;
        l += m / 7 - m % 7 + (n >> 2) - (n << 1) + (i & 6) + (n | 3) + (n ^ 5);
        c = (char) (c + 37);
        k = c + i;
        u = (unsigned) (i + 20) * 3u;
        if (n < m && m != 0L && (long) i <= m)
            l -= (long) k;
        if (i % 4 == 0)
            printf("%d %ld %d %d %u %d\n", n, m, c, k, u, (n / 3) * (n % 3));
    }
    printf("sum %ld\n", l);

    /* && || ?: evaluate only what they must */
    calls = 0;
    hits = 0;
    for (i = 0; i < 30; i++) {
        if (i % 3 == 0 && bump() > 0)
            hits++;
        if (i % 5 == 0 || bump() > 1000)
            hits += 2;
        j = i > 15 ? i - 15 : 15 - i;
        k = i & 1 ? j * 2 : (i & 2 ? -j : j);
        hits += j + k;
        n = (i, j, k);
        hits -= n;
    }
    printf("calls %d hits %d\n", calls, hits);

    /* comma lists and every compound assignment */
    for (i = 0, j = 10, l = 1L; i < j; i++, j--, l *= 3L) {
        k = i * 5 + 1;
        k += j;
        k -= 2;
        k *= 3;
        k /= 2;
        k %= 17;
        k <<= 2;
        k >>= 1;
        k &= 0x3F;
        k |= 0x40;
        k ^= 0x15;
        m = l;
        m += k;
        m %= 1000L;
        c = (char) i;
        c += 100;
        printf("%d %d %d %ld %ld %d\n", i, j, k, l, m, c);
    }

    /* arrays in two dimensions, pointer steps, increments of every kind */
    for (i = 0; i < 4; i++)
        for (j = 0; j < 5; j++)
            grid[i][j] = i * 10 + j;
    l = 0L;
    for (p = &grid[0][0]; p < &grid[3][4]; p++)
        l += *p;
    p = grid[1];
    k = *p++;
    k += *++p;
    k += p[1] - *(p + 2);
    n = 0;
    for (i = 0; i < 6; i++) {
        totals[i] = (long) grid[i % 4][(i * 3) % 5] * 1000L;
        totals[i] -= i;
        n += ++grid[i % 4][0];
        n += grid[i % 4][1]--;
    }
    printf("grid %ld %d %d %ld %ld\n", l, k, n, totals[2], totals[5]);

    /* members through . and -> */
    for (i = 0; i < 3; i++) {
        boxes[i].id = i + 1;
        boxes[i].next = i < 2 ? &boxes[i + 1] : (struct box *) 0;
        for (j = 0; j < 2; j++) {
            boxes[i].corner[j].x = i * 2 + j;
            boxes[i].corner[j].y = (long) (i + j) * 70000L;
            boxes[i].corner[j].tag = (char) ('a' + i + j);
        }
    }
    l = 0L;
    for (k = 0; k < 4; k++)
        for (b = &boxes[0]; b != (struct box *) 0; b = b->next) {
            pp = &b->corner[k & 1];
            pp->x += b->id;
            l += pp->y / 1000L + pp->x + b->corner[0].tag;
            pt = *pp;
            pt.tag = pt.tag + 1;
            l += pt.tag + pt.x;
        }
    printf("members %ld %d %c %ld\n", l, boxes[2].corner[1].x, boxes[1].corner[0].tag,
           boxes[0].next->corner[1].y);

    /* casts, doubles, enumeration constants, string literals */
    d = 0.0;
    for (i = 0; i < 8; i++) {
        d += (double) i / 4.0 - 0.5;
        d *= 1.5;
        k = (int) d;
        c = "spectrum"[i];
        n = (unsigned char) (c + 100) + BLUE * i - GREEN;
        printf("%d %c %d %.3f\n", k, c, n, d);
    }

    printf("mix %ld %ld\n", mix(7, 123456L, 'x'), mix(-3, -99999L, 'A'));
    printf("depth %d %d\n", depth_sum(5), depth_sum(12));
    return 0;
}
