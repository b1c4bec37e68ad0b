/*
 * A starts undefined, so C/0 is skipped and the else branch defines A.
 */
#ifdef A
#if B
#elif C/0
#endif
#else
#define A A
A x = "/* not a comment */";
#endif
#
#!
#error  the end  
