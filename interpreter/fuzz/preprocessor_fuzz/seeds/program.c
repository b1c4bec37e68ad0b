/*
 * Combines included and local macros: LIMIT is 10 + 2, so var1 becomes 9 + 6 = 15.
 */
#include "defs.h"
#include <defs.h>
#define SQ(x) ((x)*(x))
#define STR(x) #x
#define CAT(a,b) a##b
#define LIMIT 10 /* comment */ + \
    2
#if defined(LIMIT) && LIMIT > 5 || !defined NOPE
int CAT(var,1) = SQ(3) + HALF(LIMIT);
#elif 0
#error not here
#else
char *s = STR(a "b\"c" 'd');
#endif
/* a comment
   over lines */ int main(argc, argv) { return 'x' - - 1; }
