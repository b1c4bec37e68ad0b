/* String copying, joining, comparison and length for interpreted programs. */
#ifndef _STRING_H
#define _STRING_H

#ifndef NULL
/* Declares the string functions, and defines NULL and size_t under the same guards as the other
   headers, so that inclusion order does not matter. */
#define NULL ((void *) 0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif

char *strcpy(char *dest, const char *src);
char *strncpy(char *dest, const char *src, size_t n);
char *strcat(char *dest, const char *src);
char *strncat(char *dest, const char *src, size_t n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
size_t strlen(const char *s);

#endif
