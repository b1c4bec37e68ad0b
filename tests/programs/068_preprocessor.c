/* The preprocessor: object-like and function-like macros, conditionals, #undef, # and ##. */
#include <stdio.h>

/* Prints the results of macro expansion and conditional compilation. The redefinition of SIZE near
   the end shows that a macro body is expanded where it is used, not where it is defined. */
#define SIZE 4
#define DOUBLE_SIZE (SIZE * 2)
/* The parentheses keep the argument whole: with i = 3, SQUARE(i + 1) is (4) * (4) = 16, while x *
   x would give 3 + 1 * 3 + 1 = 7. */
#define SQUARE(x) ((x) * (x))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define STR(x) #x
#define CAT(a, b) a##b
#define LONG_MACRO(a, b, c) \
    ((a) + \
     (b) * (c))
#define VERSION 3

#if VERSION >= 3
#define FEATURE "new"
#elif VERSION == 2
#define FEATURE "middle"
#else
#define FEATURE "old"
#endif

#ifdef SIZE
#define HAVE_SIZE 1
#endif

#ifndef MISSING
#define MISSING 0
#endif

#if defined(HAVE_SIZE) && !defined(NOT_THERE)
#define BOTH 1
#else
#define BOTH 0
#endif

int main(void)
{
    int var1 = 10, var2 = 20, i = 3;

    printf("SIZE %d, DOUBLE_SIZE %d\n", SIZE, DOUBLE_SIZE);
    printf("SQUARE(i + 1) = %d, MAX(7, i) = %d\n", SQUARE(i + 1), MAX(7, i));
    printf("STR(hello) = %s\n", STR(hello));
    printf("CAT(var, 2) = %d\n", CAT(var, 2) + var1 - 10);
    printf("LONG_MACRO(1, 2, 3) = %d\n", LONG_MACRO(1, 2, 3));
    printf("feature %s, have size %d, missing %d, both %d\n", FEATURE, HAVE_SIZE, MISSING, BOTH);
#undef SIZE
#define SIZE 9
    /* DOUBLE_SIZE is now 18, as its body picks up the new SIZE. */
    printf("SIZE redefined: %d, DOUBLE_SIZE now %d\n", SIZE, DOUBLE_SIZE);
#if 0
    printf("this line is never compiled\n");
#endif
#if (2 + 3) * 4 == 20 && (7 % 4) == 3
    printf("#if arithmetic works\n");
#endif
    return 0;
}
