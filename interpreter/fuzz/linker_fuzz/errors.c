/* Puts a nested union, an unsized dimension and a zero divisor into global initialisers. */
struct s { int a; union { char c; long l; } u; } v = {1}, *p = &v;
int m[][2] = {1, 2, 3}, q = (int)3.5, *r = (int *)0, z[sizeof(struct s)];
int g(void); int h(int, ...); unsigned long ul = 0xFFFFFFFF; double d = 1e300 * 10;
int w = 1 ? 2 : 3, k = !0 && ~1 || 2 - -3, e = 7 / (1 - 1);
