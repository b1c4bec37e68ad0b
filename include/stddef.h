/* Common definitions for interpreted programs: NULL, size_t and ptrdiff_t. */
#ifndef _STDDEF_H
#define _STDDEF_H

#ifndef NULL
#define NULL ((void *) 0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif

/* Pointer arithmetic works on a 16-bit offset, so a difference fits an int. */
#ifndef _PTRDIFF_T
#define _PTRDIFF_T
typedef int ptrdiff_t;
#endif

#endif
