/* Program exit, commands, heap blocks and number conversion for interpreted programs. */
#ifndef _STDLIB_H
#define _STDLIB_H

#ifndef NULL
#define NULL ((void *) 0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* The largest value of a 16-bit random number; the library itself has no rand. */
#define RAND_MAX 32767

void exit(int status);
int system(const char *command);

void *malloc(size_t size);
void free(void *block);

double atof(const char *s);
int atoi(const char *s);
long atol(const char *s);
int abs(int i);

#endif
