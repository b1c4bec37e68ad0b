/* Calendar time and its broken-down form for interpreted programs. */
#ifndef _TIME_H
#define _TIME_H

#ifndef NULL
#define NULL ((void *) 0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif

/* Seconds since 1970-01-01 00:00:00 UTC. */
typedef long time_t;

/* Nine ints, 18 bytes: gmtime and localtime return the library's own copy. */
struct tm {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
    int tm_yday;
    int tm_isdst;
};

time_t time(time_t *timer);
struct tm *gmtime(const time_t *timer);
struct tm *localtime(const time_t *timer);
time_t mktime(struct tm *t);
char *asctime(const struct tm *t);

#endif
