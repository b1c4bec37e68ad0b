/* Pointers to the struct being defined, declared inside the body of a nested member: a
   tree whose children sit in an untagged struct member, a list of values whose link sits
   in a union member, and an allocator whose free-list header is a union holding a struct
   that points to the union; and pointers in a tagged nested member and two levels down.
   Each is indexed, moved by pointer arithmetic and followed. */
#include <stdio.h>

struct node {
    struct {
        struct node *left, *right;
    } kids;
    int key;
};

/* Nodes are handed out in order and not given back, so insert can be called for at most 16 keys in
   one run. */
static struct node pool[16];
static int used = 0;

/* Returns the root of the subtree, which the caller stores back in its link; that is how a new
   node gets attached. A key equal to an existing one goes to the right. */
static struct node *insert(struct node *root, int key)
{
    struct node *n;

    if (root == NULL) {
        n = &pool[used++];
        n->key = key;
        n->kids.left = NULL;
        n->kids.right = NULL;
        return n;
    }
    if (key < root->key)
        root->kids.left = insert(root->kids.left, key);
    else
        root->kids.right = insert(root->kids.right, key);
    return root;
}

static void walk(struct node *n)
{
    if (n == NULL)
        return;
    walk(n->kids.left);
    printf(" %d", n->key);
    walk(n->kids.right);
}

/* An empty tree has depth 0; the seven keys in main fill three levels, giving 3. */
static int depth(struct node *n)
{
    int l, r;

    if (n == NULL)
        return 0;
    l = depth(n->kids.left);
    r = depth(n->kids.right);
    return 1 + (l > r ? l : r);
}

/* Nothing in kind tells which union member is in use; the code that follows next must have set it
   first. */
struct value {
    int kind;
    union {
        long number;
        struct value *next;
    } u;
};

static struct value cells[4];

struct outer {
    int v;
    struct link {
        struct outer *up;
        int k;
    } in;
    struct {
        struct {
            struct outer *pp[2];
        } deeper;
    } x;
};

static struct outer outers[3];

/* Header in front of each block. Its size counts units of sizeof(Header), the header itself
   included, and the long member makes the union aligned for a long as well. */
union header {
    struct {
        union header *ptr;
        unsigned size;
    } s;
    long align;
};

typedef union header Header;

static Header arena[120];
static Header base;
/* NULL until the first allocate sets up the ring; release follows this pointer, so it must not run
   before that. */
static Header *freep = NULL;
static int arena_used = 0;

static void release(void *ap);

/* Takes at least 64 units from the arena and puts them on the free list through release, which
   expects the address just past the header. A second 64 would make 128, more than the 120
   available, and gives NULL. */
static Header *more_core(unsigned nu)
{
    Header *up;

    if (nu < 64)
        nu = 64;
    if (arena_used + (int) nu > 120)
        return NULL;
    up = arena + arena_used;
    arena_used += nu;
    up->s.size = nu;
    release((void *) (up + 1));
    return freep;
}

static void *allocate(unsigned nbytes)
{
    Header *p, *prevp;
    unsigned nunits;

    /* Rounds up to whole units and adds one for the header: with 16-byte headers, 40 bytes need 55
       / 16 + 1 = 4 units. */
    nunits = (nbytes + sizeof(Header) - 1) / sizeof(Header) + 1;
    if ((prevp = freep) == NULL) {
        /* The first call makes a ring of one empty block; its size of 0 means it can't satisfy a
           request. */
        base.s.ptr = freep = prevp = &base;
        base.s.size = 0;
    }
    for (p = prevp->s.ptr; ; prevp = p, p = p->s.ptr) {
        if (p->s.size >= nunits) {
            if (p->s.size == nunits) {
                prevp->s.ptr = p->s.ptr;
            } else {
                /* The tail of a larger block is handed out, so the free part keeps its address and
                   its link in the ring. */
                p->s.size -= nunits;
                p += p->s.size;
                p->s.size = nunits;
            }
            freep = prevp;
            return (void *) (p + 1);
        }
        /* Back at the start, the whole ring has been searched. After more_core the loop goes on
           from freep and comes to the new space. */
        if (p == freep)
            if ((p = more_core(nunits)) == NULL)
                return NULL;
    }
}

/* Puts a block back in the ring, which is kept in address order so that neighbours can be joined. */
static void release(void *ap)
{
    Header *bp, *p;

    bp = (Header *) ap - 1;
    /* Looks for the p after which bp belongs. The inner test handles the one place where the ring
       wraps from its highest address to its lowest. */
    for (p = freep; !(bp > p && bp < p->s.ptr); p = p->s.ptr)
        if (p >= p->s.ptr && (bp > p || bp < p->s.ptr))
            break;
    /* Joins with the block above first, because the join below copies the size and link that bp
       has by then. */
    if (bp + bp->s.size == p->s.ptr) {
        bp->s.size += p->s.ptr->s.size;
        bp->s.ptr = p->s.ptr->s.ptr;
    } else {
        bp->s.ptr = p->s.ptr;
    }
    if (p + p->s.size == bp) {
        p->s.size += bp->s.size;
        p->s.ptr = bp->s.ptr;
    } else {
        p->s.ptr = bp;
    }
    freep = p;
}

/* Leaves base out of the count. The ring must exist already, so allocate has to be called first. */
static int free_blocks(void)
{
    Header *p;
    int n = 0;

    for (p = base.s.ptr; p != &base; p = p->s.ptr)
        n++;
    return n;
}

int main(void)
{
    static int keys[7] = {50, 30, 70, 20, 40, 60, 80};
    struct node *root = NULL;
    struct value *v;
    int *a, *b, *c;
    int i;

    for (i = 0; i < 7; i++)
        root = insert(root, keys[i]);
    printf("tree:");
    walk(root);
    printf("\ndepth %d\n", depth(root));
    /* This makes the root its own left child, so walk and depth would no longer end; both have to
       run before it. */
    pool[0].kids.left = pool;
    pool[0].kids.left[3].key = 6;
    printf("through the member: %d, %d apart\n", pool[3].key,
           (int) (pool[0].kids.left + 2 - pool));

    cells[0].u.next = cells;
    v = cells[0].u.next + 1;
    v->kind = 9;
    cells[0].u.next[2].kind = 4;
    printf("kinds %d %d %d %d, %d apart\n", cells[0].kind, cells[1].kind, cells[2].kind,
           cells[3].kind, (int) (v - cells));
    for (i = 0; i < 3; i++)
        cells[i].u.next = &cells[i + 1];
    cells[3].u.next = NULL;
    cells[3].kind = 7;
    /* Adds 0 + 9 + 4 + 7 = 20; the NULL stored in the last cell stops the loop. */
    for (i = 0, v = cells; v != NULL; v = v->u.next)
        i += v->kind;
    printf("kinds along the list: %d\n", i);

    outers[0].in.up = outers;
    outers[0].in.up[2].v = 7;
    outers[0].x.deeper.pp[1] = &outers[1];
    /* pp[1] points at outers[1], and indexing it by 1 reaches outers[2]. */
    outers[0].x.deeper.pp[1][1].in.k = 3;
    printf("outers %d %d, %d apart\n", outers[2].v, outers[2].in.k,
           (int) (outers[0].in.up + 2 - outers));

    a = (int *) allocate(10 * sizeof(int));
    b = (int *) allocate(20 * sizeof(int));
    c = (int *) allocate(5 * sizeof(int));
    if (a == NULL || b == NULL || c == NULL) {
        printf("out of arena\n");
        return 1;
    }
    for (i = 0; i < 10; i++)
        a[i] = i * i;
    for (i = 0; i < 20; i++)
        b[i] = 100 + i;
    for (i = 0; i < 5; i++)
        c[i] = -i;
    printf("blocks %d %d %d\n", a[9], b[19], c[4]);
    /* The three blocks were cut from the end of one chunk, c lowest and a highest. Releasing b
       leaves it apart from the remaining space: 2 free blocks. Then a joins b, and c closes the
       gap, leaving 1. */
    release(b);
    printf("free blocks after one release: %d\n", free_blocks());
    release(a);
    release(c);
    printf("free blocks after all: %d\n", free_blocks());
    return 0;
}
