/* Links records, tables, a tentative extern and both styles of parameter list, all reached from
   main. */
typedef struct node { int val; struct node *next; } Node;
enum mode { OFF, ON = 4, };
int count = 3, table[2][3] = {{1, 2, 3}, {4, 5, 6}};
static char title[] = "linked";
char *names[] = {"a", "bc"};
int f(int a, char *b);
long total(Node *n);
extern int shared;
int shared = sizeof(Node) * 2 + (1 << 3) % 5;
int f(int a, char *b)
{
    int i, sum = 0;
    static int calls;
    /* For a = 3 and "linked" this adds 0 + 2 + 4 to 'l', 'i' and 'n': 329. */
    for (i = 0; i < a; i++) { int a2 = i * 2; sum += a2 + b[i]; }
    return sum ? sum : -1;
}
long total(Node *n) { long t = 0; while (n) { t += n->val; n = n->next; } return t; }
old(x, y) double x; char *y; { return y[0]; }
main() { Node n1; n1.next = 0; return f(count, title) + (int)total(&n1) + old(1.5, "x"); }
