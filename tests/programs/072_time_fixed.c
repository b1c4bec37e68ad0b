/* Time functions on fixed moments: gmtime and asctime of known times; time() is only checked. */
#include <stdio.h>
#include <time.h>

/* Breaks five fixed moments down in UTC, so the local time zone does not affect them, and tests
   the current time only against a lower bound. */
int main(void)
{
    static long moments[] = { 0L, 86399L, 951782400L, 1000000000L, 2147483647L };
    static char *days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    time_t t, now;
    struct tm *when;
    int i;

    for (i = 0; i < 5; i++) {
        t = moments[i];
        when = gmtime(&t);
        /* Years count from 1900, months and year days from 0: 951782400 is 29 February 2000, where
           tm_yday 59 prints as day 60. */
        printf("%10ld: %04d-%02d-%02d %02d:%02d:%02d %s, day %d of the year\n", moments[i],
               when->tm_year + 1900, when->tm_mon + 1, when->tm_mday, when->tm_hour, when->tm_min,
               when->tm_sec, days[when->tm_wday], when->tm_yday + 1);
        printf("            asctime: %s", asctime(when));
    }
    time(&now);
    printf("the clock has passed 2001: %s\n", now > 1000000000L ? "yes" : "no");
    return 0;
}
