/* A formatted report built with sprintf: aligned columns, totals and a bar for each row. */
#include <stdio.h>
#include <string.h>

/* Prints a sales table in two passes over the same rows. The first finds the largest amount,
   because the bars are scaled to it; the second formats each row in a buffer, measures it and adds
   up the totals. */
struct sale {
    char *region;
    long units;
    double price;
};

static struct sale sales[] = {
    { "North", 1250L, 3.99 },
    { "South", 830L, 4.25 },
    { "East", 2010L, 3.50 },
    { "West", 95L, 12.00 },
    { "Central", 40000L, 0.15 }
};

void line_of(char c, int n)
{
    int i;

    for (i = 0; i < n; i++)
        putchar(c);
    putchar('\n');
}

int main(void)
{
    char row[100], bar[30];
    double total = 0.0, amount, best = 0.0;
    long units = 0;
    int i, n, width = 0;

    for (i = 0; i < 5; i++) {
        amount = sales[i].units * sales[i].price;
        if (amount > best)
            best = amount;
    }
    line_of('=', 56);
    printf("%-10s %8s %8s %10s  %s\n", "Region", "Units", "Price", "Amount", "Share");
    line_of('-', 56);
    for (i = 0; i < 5; i++) {
        amount = sales[i].units * sales[i].price;
        total += amount;
        units += sales[i].units;
        /* The largest amount gets 12 marks, and adding 0.5 rounds to the nearest: West has 1140 /
           7035 * 12 = 1.94, so 2 marks. */
        n = (int) (amount / best * 12 + 0.5);
        /* strcat appends to what is there, so the bar has to be emptied for each row. */
        bar[0] = '\0';
        while (n-- > 0)
            strcat(bar, "#");
        sprintf(row, "%-10s %8ld %8.2f %10.2f  %s", sales[i].region, sales[i].units,
                sales[i].price, amount, bar);
        if ((int) strlen(row) > width)
            width = (int) strlen(row);
        puts(row);
    }
    line_of('-', 56);
    sprintf(row, "%-10s %8ld %8s %10.2f", "Total", units, "", total);
    puts(row);
    printf("widest row %d characters\n", width);
    return 0;
}
