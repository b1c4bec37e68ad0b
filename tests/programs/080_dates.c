/* Calendar arithmetic: leap years, day of the week, day numbers and days between dates. */
#include <stdio.h>

/* Works out leap years, weekdays and day counts, applying the Gregorian rules to all years.
   day_number makes 1 January of year 1 day 1, so subtracting two results gives the days between
   dates. weekdays starts with Saturday because day_of_week returns 0 for it. */
static int month_days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
static char *weekdays[] = { "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                            "Friday" };

int is_leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int day_of_week(int d, int m, int y)
{
    int k, j;

    /* January and February count as months 13 and 14 of the year before: 1.1.2000 uses m = 13, k =
       99, j = 19 and sums to 259, which is 0 modulo 7, a Saturday. */
    if (m < 3) {
        m += 12;
        y--;
    }
    k = y % 100;
    j = y / 100;
    return (d + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
}

long day_number(int d, int m, int y)
{
    long days = 0;
    int i;

    for (i = 1; i < y; i++)
        days += is_leap(i) ? 366 : 365;
    for (i = 1; i < m; i++)
        days += month_days[i - 1] + (i == 2 && is_leap(y));
    return days + d;
}

int main(void)
{
    static int dates[5][3] = { { 1, 1, 2000 }, { 29, 2, 2024 }, { 21, 12, 2026 }, { 4, 7, 1776 },
                              { 31, 12, 1999 } };
    static int years[] = { 1900, 2000, 2023, 2024, 2100 };
    int i;

    for (i = 0; i < 5; i++)
        printf("%d is %sa leap year\n", years[i], is_leap(years[i]) ? "" : "not ");
    for (i = 0; i < 5; i++)
        printf("%02d.%02d.%d is a %s, day number %ld\n", dates[i][0], dates[i][1], dates[i][2],
               weekdays[day_of_week(dates[i][0], dates[i][1], dates[i][2])],
               day_number(dates[i][0], dates[i][1], dates[i][2]));
    printf("days from 01.01.2000 to 21.12.2026: %ld\n",
           day_number(21, 12, 2026) - day_number(1, 1, 2000));
    return 0;
}
