/* Structs and pointers to them: points, rectangles, area, containment and moving by pointer. */
#include <stdio.h>

/* Handles rectangles given by two corners, passed by pointer so that move changes the caller's own
   struct. main tests a point for containment before and after moving the rectangle. */
struct point {
    int x, y;
};

struct rect {
    struct point min, max;
};

int area(struct rect *r)
{
    /* Expects max to be no less than min on both axes. */
    return (r->max.x - r->min.x) * (r->max.y - r->min.y);
}

/* The min edges count as inside and the max edges do not, so rectangles that share an edge have no
   point in common. */
int contains(struct rect *r, struct point *p)
{
    return p->x >= r->min.x && p->x < r->max.x && p->y >= r->min.y && p->y < r->max.y;
}

void move(struct rect *r, int dx, int dy)
{
    r->min.x += dx;
    r->max.x += dx;
    r->min.y += dy;
    r->max.y += dy;
}

void print_rect(char *name, struct rect *r)
{
    printf("%s: (%d,%d)-(%d,%d) area %d\n", name, r->min.x, r->min.y, r->max.x, r->max.y, area(r));
}

int main(void)
{
    struct rect r;
    struct point p;
    struct point *pp = &p;

    r.min.x = 1;
    r.min.y = 2;
    r.max.x = 11;
    r.max.y = 7;
    print_rect("r", &r);
    pp->x = 5;
    pp->y = 6;
    printf("(%d,%d) inside: %d\n", p.x, p.y, contains(&r, &p));
    move(&r, 10, -3);
    print_rect("moved", &r);
    printf("(%d,%d) inside: %d\n", p.x, p.y, contains(&r, pp));
    (*pp).x = 15;
    printf("(%d,%d) inside: %d\n", p.x, (*pp).y - 3, contains(&r, pp));
    return 0;
}
