/*
 * All three comparisons hold, so F is defined and its nested call expanded.
 */
#if (1 + 2) * 3 == 9 && 'a' == 97 && 0x1F == 31
#define F(a,b) a - -b
F(1,F(2,3))
#undef F
#endif
#include "once.h"
#include "self.h"
