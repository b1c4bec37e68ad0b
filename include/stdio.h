/* Streams, console and formatted input and output for interpreted programs. */
#ifndef _STDIO_H
#define _STDIO_H

#ifndef NULL
#define NULL ((void *) 0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif

/* A stream is an int pointer: 0 to 4 stand for the standard streams, any other value
   is a stream that fopen or tmpfile returned. */
typedef int FILE;

#define stdin  ((FILE *) 0)
#define stdout ((FILE *) 1)
#define stderr ((FILE *) 2)
#define stdaux ((FILE *) 3)
#define stdprn ((FILE *) 4)

#define EOF (-1)

#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2

FILE *fopen(const char *name, const char *mode);
int fclose(FILE *stream);
int fflush(FILE *stream);
FILE *tmpfile(void);
char *tmpnam(char *name);
int remove(const char *name);
int rename(const char *oldname, const char *newname);

int fgetc(FILE *stream);
int fputc(int c, FILE *stream);
int ungetc(int c, FILE *stream);
char *fgets(char *s, int n, FILE *stream);
int fputs(const char *s, FILE *stream);
size_t fread(void *buffer, size_t size, size_t count, FILE *stream);
size_t fwrite(const void *buffer, size_t size, size_t count, FILE *stream);
long ftell(FILE *stream);
int fseek(FILE *stream, long offset, int origin);
void rewind(FILE *stream);

int getchar(void);
int putchar(int c);
char *gets(char *s);
int puts(const char *s);

int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *buffer, const char *format, ...);
int scanf(const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);
int sscanf(const char *s, const char *format, ...);

/* The line number and the file name of the call, for diagnostics. */
int _lineno(void);
char *_filename(void);

#endif
