/* An inventory file: records written with fprintf, read back with fgets and sscanf, updated and sorted. */
#include <stdio.h>
#include <string.h>

/* Takes a small inventory through a text file and back: main fills stock, saves and loads it,
   changes two quantities, saves and loads again, then sorts, prints and removes the file. save,
   load and sort_by_value share stock and count, so count must be set before save, while load
   replaces both. */
struct item {
    char name[20];
    int quantity;
    double cost;
};

static struct item stock[10];
static int count;

void save(char *file)
{
    FILE *fp = fopen(file, "w");
    int i;

    fprintf(fp, "# name quantity cost\n");
    for (i = 0; i < count; i++)
        fprintf(fp, "%s %d %.2f\n", stock[i].name, stock[i].quantity, stock[i].cost);
    fclose(fp);
}

int load(char *file)
{
    FILE *fp = fopen(file, "r");
    char line[80];

    if (fp == NULL)
        return 0;
    count = 0;
    while (fgets(line, sizeof(line), fp) != NULL && count < 10) {
        if (line[0] == '#')
            continue;
        /* The width 19 leaves room for the terminator in name. count advances only when all three
           fields convert, so the next good line overwrites a partly read one. */
        if (sscanf(line, "%19s %d %lf", stock[count].name, &stock[count].quantity,
                   &stock[count].cost) == 3)
            count++;
    }
    fclose(fp);
    return 1;
}

void sort_by_value(void)
{
    int i, j;
    struct item t;

    /* Insertion sort with the highest value first; the strict < stops at equal values and keeps
       their order. */
    for (i = 1; i < count; i++)
        for (j = i; j > 0 && stock[j - 1].quantity * stock[j - 1].cost <
                                 stock[j].quantity * stock[j].cost; j--) {
            t = stock[j];
            stock[j] = stock[j - 1];
            stock[j - 1] = t;
        }
}

int main(void)
{
    static char file[] = "prog075.dat";
    static char *names[] = { "bolts", "nuts", "washers", "screws", "hinges" };
    static int quantities[] = { 120, 300, 75, 1000, 12 };
    static double costs[] = { 0.12, 0.05, 0.02, 0.03, 2.75 };
    int i;
    double total = 0.0;

    for (i = 0; i < 5; i++) {
        strcpy(stock[i].name, names[i]);
        stock[i].quantity = quantities[i];
        stock[i].cost = costs[i];
    }
    count = 5;
    save(file);
    count = 0;
    if (!load(file)) {
        printf("cannot read %s\n", file);
        return 1;
    }
    printf("loaded %d items\n", count);
    /* Positions match the file order here: 1 is nuts, going from 300 to 255, and 4 is hinges,
       going from 12 to 20. This must come before the sort moves them. */
    stock[1].quantity -= 45;
    stock[4].quantity += 8;
    save(file);
    load(file);
    sort_by_value();
    for (i = 0; i < count; i++) {
        printf("%-8s %5d x %5.2f = %7.2f\n", stock[i].name, stock[i].quantity, stock[i].cost,
               stock[i].quantity * stock[i].cost);
        total += stock[i].quantity * stock[i].cost;
    }
    printf("stock value %.2f\n", total);
    remove(file);
    return 0;
}
