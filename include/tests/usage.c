/* Uses every function, type, macro and member of the headers as a C program would, so that
   a compiler that checks prototypes finds any declaration a correct program could not use. */
#include <conio.h>
#include <ctype.h>
#include <dir.h>
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <setjmp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Groups the library calls by subject, one function for each, and adds most results into a return
   value so that their types are used as well. The work is done by compiling: main enters the calls
   only with more than 100 arguments, and an ordinary run just returns success. Data behind the
   const pointers is shared by several groups, while this jump buffer serves only failures. */
static jmp_buf recovery;
/* Read-only data for every parameter that C declares const, so that a missing const shows. */
static const char *const_format = "%d";
/* w+ creates the file for both writing and reading, which streams needs to read back what it
   wrote. */
static const char *const_mode = "w+";
static const char *const_other = "other";

static int streams(const char *name, const char *text)
{
    FILE *fp;
    FILE *tmp;
    char line[80];
    char tmpname[80];
    static int numbers[4] = { 1, 2, 3, 4 };
    long where;
    size_t got;
    int c, n, total;

    const int *const_numbers = numbers;

    fp = fopen(name, const_mode);
    if (fp == NULL)
        return EOF;
    total = fputs(text, fp) + fputc('x', fp) + fprintf(fp, const_format, 1);
    got = fwrite(const_numbers, sizeof numbers[0], 4, fp);
    /* On an update stream, C requires a flush or a positioning call between writing and the reads
       that follow. */
    total += fflush(fp) + fseek(fp, 0L, SEEK_SET);
    rewind(fp);
    c = fgetc(fp);
    /* Pushing c back lets the fgets below start with the same first character. */
    total += ungetc(c, fp);
    if (fgets(line, (int) sizeof line, fp) == NULL)
        total++;
    /* fwrite and fread count elements, not bytes, so got grows by at most 4 for each call. */
    got += fread(numbers, sizeof numbers[0], 4, fp);
    where = ftell(fp) + fseek(fp, 0L, SEEK_END) + fseek(fp, -1L, SEEK_CUR);
    total += fscanf(fp, const_format, &n) + fclose(fp);
    tmp = tmpfile();
    if (tmp != NULL)
        total += fclose(tmp);
    if (tmpnam(tmpname) != NULL)
        total += remove(tmpname);
    /* The file is removed under its new name, so nothing stays behind if both calls succeed. */
    total += rename(name, const_other) + remove(const_other);
    total += fprintf(stderr, "%s", text) + fputs(text, stdout) + fflush(stdaux)
             + fflush(stdprn) + fgetc(stdin);
    return total + (int) got + (int) where;
}

static int console(const char *text)
{
    char line[80];
    char formatted[80];
    int n, total;

    const char *const_line = line;

    total = getchar() + putchar('a') + puts(text) + printf(const_format, 1);
    if (gets(line) != NULL)
        total++;
    total += scanf(const_format, &n) + sprintf(formatted, const_format, n)
             + sscanf(const_line, const_format, &n);
    total += getch() + putch('b') + cprintf(const_format, 1);
    clrscr();
    /* Column 0, row 24: the bottom line of a 25-line screen, since both count from 0. */
    cursor(0, 24);
    total += _lineno() + (int) strlen(_filename());
    return total;
}

static int strings(const char *text)
{
    char buffer[80];
    int total;

    strcpy(buffer, text);
    /* strncpy adds no NUL when text has 10 or more characters; the one strcpy has just written
       still ends the string, so strcat can follow. */
    strncpy(buffer, text, 10);
    strcat(buffer, text);
    /* The buffer limits text to 37 characters: 37 + 37 + 5 and the NUL make 80. */
    strncat(buffer, text, 5);
    total = strcmp(text, const_other) + strncmp(text, const_other, 3) + (int) strlen(text);
    total += atoi(text) + (int) atol(text) + (int) atof(text) + abs(-3);
    return total;
}

static double numbers(double x)
{
    /* x must lie within -1 to 1 for acos and asin and above 0 for the logarithms; main passes 0.5. */
    return acos(x) + asin(x) + atan(x) + atan2(x, 1.0) + cos(x) + sin(x) + tan(x) + cosh(x)
           + sinh(x) + tanh(x) + exp(x) + log(x) + log10(x) + pow(x, 2.0) + sqrt(x) + ceil(x)
           + floor(x) + fabs(x);
}

static long times(void)
{
    time_t now;
    struct tm *parts;
    struct tm copy;
    const time_t *moment = &now;
    const struct tm *fixed = &copy;

    now = time(NULL);
    time(&now);
    parts = localtime(moment);
    /* C lets gmtime and localtime share one static object, so parts may now show the UTC fields;
       copy is separate storage and keeps its own values. */
    copy = *gmtime(moment);
    copy.tm_sec = parts->tm_sec + parts->tm_min + parts->tm_hour + parts->tm_mday;
    copy.tm_mon = parts->tm_mon + parts->tm_year + parts->tm_wday + parts->tm_yday;
    copy.tm_isdst = parts->tm_isdst;
    return (long) mktime(&copy) + (long) strlen(asctime(fixed));
}

static int directory(void)
{
    struct ffblk block;
    int count, done;

    count = 0;
    done = findfirst(const_other, &block, FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_LABEL | FA_DIREC
                                       | FA_ARCH);
    /* findfirst and findnext return 0 for success, so the loop runs while done is 0, with block
       carrying the search state between calls. */
    while (!done) {
        count += block.ff_attrib + (int) block.ff_ftime + (int) block.ff_fdate
                 + (int) block.ff_fsize + block.ff_name[0] + block.ff_reserved[0];
        done = findnext(&block);
    }
    return count;
}

static int classes(int c)
{
    return isalpha(c) + isupper(c) + islower(c) + isdigit(c) + isxdigit(c) + isalnum(c)
           + isspace(c) + ispunct(c) + iscntrl(c) + isgraph(c) + isprint(c) + toupper(c)
           + tolower(c);
}

static int failures(void)
{
    int *where;
    ptrdiff_t distance;
    char *p;
    void *block;

    where = &errno;
    /* Assigning to errno, like taking its address, works because the macro expands to a
       dereferenced pointer. */
    errno = 0;
    if (errno == ENOENT || errno == EACCES || errno == EDOM || errno == ERANGE)
        return 1;
    block = malloc(10);
    p = block;
    distance = (p + 3) - p;
    free(block);
    /* setjmp returns 0 at first, and the longjmp below makes it return 1, so the function leaves
       here. distance is unchanged in between, so its value of 3 is still defined after the jump. */
    if (setjmp(recovery) != 0)
        return (int) distance + *where;
    longjmp(recovery, 1);
    return 0;
}

int main(int argc, char **argv)
{
    long limits;

    /* The limit keeps a normal run from touching files, waiting for keys or starting a command; it
       also ensures that argv[1] and argv[2] exist. */
    if (argc > 100) {
        /* The casts bring the unsigned limits to long, and halving ULONG_MAX makes it fit a long. */
        limits = CHAR_BIT + SCHAR_MIN + SCHAR_MAX + UCHAR_MAX + CHAR_MIN + CHAR_MAX + MB_LEN_MAX
                 + SHRT_MIN + SHRT_MAX + (long) USHRT_MAX + INT_MIN + INT_MAX + (long) UINT_MAX
                 + LONG_MIN + LONG_MAX + (long) (ULONG_MAX / 2UL) + RAND_MAX;
        if (system(const_other) != 0 || limits == 0L)
            exit(EXIT_FAILURE);
        return streams(argv[1], argv[2]) + console(argv[1]) + strings(argv[2])
               + (int) numbers(0.5) + (int) times() + directory() + classes(argc) + failures();
    }
    return EXIT_SUCCESS;
}
