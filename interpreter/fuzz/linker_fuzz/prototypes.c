/* Mixes function pointers, tagged types and an old-style definition; main returns 2. */
typedef int (*CMP)(const void *, const void *);
/* The second element points at pairs itself, so the name must be known inside its own initialiser. */
struct pair { char *key; int (*fn)(int); struct pair *next; } pairs[] = {{"a", 0, 0}, {"b", 0, pairs}};
enum e { A = 1, B } kind = B;
int sort(void *base, unsigned n, unsigned size, CMP cmp);
static long sum(int n, ...);
char *name(struct pair *p), *other(void);
int apply(int (*fn)(int), int x) { return fn(x); }
int twice(x) register int x; { return x + x; }
int main(int argc, char *argv[]) { struct pair q; q.next = &pairs[1]; { int x = argc; x += sizeof(struct pair); } return twice(1); }
