/* mktime normalises a broken-down time and localtime takes it back apart (run with TZ=UTC0). */
#include <stdio.h>
#include <time.h>

/* Prints broken-down times that main has put through mktime or localtime. The order matters, as
   mktime fills in the weekday and year day that are printed here. */
void show(struct tm *t)
{
    printf("%04d-%02d-%02d %02d:%02d:%02d wday %d yday %d\n", t->tm_year + 1900, t->tm_mon + 1,
           t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec, t->tm_wday, t->tm_yday);
}

int main(void)
{
    struct tm when, *back;
    time_t t;

    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 21;
    when.tm_hour = 6;
    when.tm_min = 30;
    when.tm_sec = 0;
    when.tm_isdst = 0;
    t = mktime(&when);
    printf("mktime: %ld\n", (long) t);
    show(&when);
    /* Day 36 and minute 120 are out of range, and mktime carries them over to 5 January 2027,
       08:00. */
    when.tm_mday += 15;
    when.tm_min += 90;
    t = mktime(&when);
    printf("after adding 15 days and 90 minutes: %ld\n", (long) t);
    show(&when);
    t = 86400L * 366;
    back = localtime(&t);
    show(back);
    printf("%s", asctime(back));
    return 0;
}
