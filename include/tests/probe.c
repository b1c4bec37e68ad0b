/* Prints what the headers define in a form that does not depend on the width of int; built
   once with the interpreter's headers and once with the host's, the two outputs must agree. */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <time.h>

/* Case conversion is shown only where C defines it: EOF and the unsigned char values. */
static void show_classes(int c)
{
    int upper, lower;

    /* A class macro may return any nonzero value for true, here its mask bit, so !! reduces each
       to 0 or 1 before the outputs are compared. */
    printf("%4d: %d%d%d%d%d%d%d%d%d%d%d", c, !!isalpha(c), !!isupper(c), !!islower(c),
           !!isdigit(c), !!isxdigit(c), !!isalnum(c), !!isspace(c), !!ispunct(c),
           !!iscntrl(c), !!isgraph(c), !!isprint(c));
    if (c >= EOF) {
        /* These headers' toupper and tolower both store into _ctype_c, so using them in one
           argument list would write it twice in no defined order. */
        upper = toupper(c);
        lower = tolower(c);
        printf(" %4d %4d", upper, lower);
    }
    putchar('\n');
}

static void show_single_evaluation(void)
{
    static char text[] = "a1 Zz";
    char *p;
    int i, n, upper;

    i = 0;
    n = 0;
    while (i < 5) {
        /* The increment sits inside the macro argument on purpose: a macro that read it twice
           would skip characters. The expected result is 4 of 5. */
        if (isalnum(text[i++]))
            n++;
    }
    printf("isalnum over \"%s\": %d of %d characters read\n", text, n, i);
    p = text;
    while (*p) {
        /* The same check for toupper, which needs its argument twice: the output must be "A1 ZZ
           after 5 steps". */
        upper = toupper(*p++);
        putchar(upper);
    }
    printf(" after %d steps\n", (int) (p - text));
}

static void show_constants(void)
{
    printf("EOF %d SEEK %d %d %d EXIT %d %d\n", EOF, SEEK_SET, SEEK_CUR, SEEK_END, EXIT_SUCCESS,
           EXIT_FAILURE);
    printf("CHAR_BIT %d SCHAR %d %d UCHAR_MAX %d CHAR %d %d\n", CHAR_BIT, SCHAR_MIN, SCHAR_MAX,
           UCHAR_MAX, CHAR_MIN, CHAR_MAX);
    /* 65535 does not fit a 16-bit int, so it is passed as a long, which prints alike for either
       int width. */
    printf("SHRT %d %d USHRT_MAX %ld\n", SHRT_MIN, SHRT_MAX, (long) USHRT_MAX);
    printf("errno EPERM %d ENOENT %d EINTR %d EIO %d EBADF %d ENOMEM %d EACCES %d EBUSY %d\n",
           EPERM, ENOENT, EINTR, EIO, EBADF, ENOMEM, EACCES, EBUSY);
    printf("EEXIST %d EXDEV %d ENOTDIR %d EISDIR %d EINVAL %d ENFILE %d EMFILE %d EFBIG %d\n",
           EEXIST, EXDEV, ENOTDIR, EISDIR, EINVAL, ENFILE, EMFILE, EFBIG);
    printf("ENOSPC %d ESPIPE %d EROFS %d EPIPE %d EDOM %d ERANGE %d ENAMETOOLONG %d\n", ENOSPC,
           ESPIPE, EROFS, EPIPE, EDOM, ERANGE, ENAMETOOLONG);
    printf("ENOTEMPTY %d ELOOP %d\n", ENOTEMPTY, ELOOP);
    /* exp(1000.0) overflows a double, so both comparisons should print 1. */
    printf("HUGE_VAL is the overflow result: %d %d\n", HUGE_VAL == exp(1000.0),
           -HUGE_VAL == -exp(1000.0));
}

static void show_broken_down_time(void)
{
    time_t t;
    struct tm *when;

    /* The large constant is 11016 whole days and ends on a leap day, so the output begins "tm 7 25
       3 29 1 100", with months counted from 0 and years from 1900. */
    t = 951782400L + 3L * 3600L + 25L * 60L + 7L;
    when = gmtime(&t);
    printf("tm %d %d %d %d %d %d %d %d %d\n", when->tm_sec, when->tm_min, when->tm_hour,
           when->tm_mday, when->tm_mon, when->tm_year, when->tm_wday, when->tm_yday,
           when->tm_isdst);
}

int main(void)
{
    int c;

    /* Negative values stand for signed chars; in the headers' table -128 to -1 select entries 128
       to 255. */
    for (c = -128; c < 256; c++)
        show_classes(c);
    show_single_evaluation();
    show_constants();
    show_broken_down_time();
    return 0;
}
