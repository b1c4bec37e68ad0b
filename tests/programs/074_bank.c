/* Bank accounts updated by transactions read from standard input, with refused operations. */
#include <stdio.h>
#include <string.h>

/* Applies deposits, withdrawals and transfers from standard input to a fixed table of accounts,
   then prints the final balances. Amounts are whole cents, which keeps sums exact, and print_money
   turns them into a decimal form only for output. find returns a pointer into the table, so
   changes made through it last. A refused operation leaves the balances alone and is counted, and
   any refusal makes the exit status 4. */
#define ACCOUNTS 4

struct account {
    int number;
    char owner[16];
    long cents;
};

static struct account accounts[ACCOUNTS] = {
    { 101, "Annika", 50000L },
    { 102, "Bartek", 1250L },
    { 103, "Chiara", 0L },
    { 104, "Dmitri", 999999L }
};

struct account *find(int number)
{
    int i;

    for (i = 0; i < ACCOUNTS; i++)
        if (accounts[i].number == number)
            return &accounts[i];
    return NULL;
}

void print_money(long cents)
{
    /* The sign is printed separately because / and % both keep it: -1205 would otherwise appear as
       -12.-5 instead of -12.05. */
    if (cents < 0) {
        putchar('-');
        cents = -cents;
    }
    printf("%ld.%02ld", cents / 100, cents % 100);
}

int main(void)
{
    char op[16];
    int from, to, line = 0, refused = 0, i;
    long amount;
    struct account *a, *b;

    while (scanf("%15s %d %ld", op, &from, &amount) == 3) {
        line++;
        a = find(from);
        if (a == NULL) {
            printf("%d: no account %d\n", line, from);
            refused++;
            continue;
        }
        if (strcmp(op, "deposit") == 0)
            a->cents += amount;
        else if (strcmp(op, "withdraw") == 0) {
            if (amount > a->cents) {
                printf("%d: %s cannot withdraw ", line, a->owner);
                print_money(amount);
                printf("\n");
                refused++;
                continue;
            }
            a->cents -= amount;
        } else if (strcmp(op, "transfer") == 0) {
            /* A transfer has a fourth field, read here. The tests stop at the first failure, so b
               is non-null when the amount is checked and when the money moves. */
            if (scanf("%d", &to) != 1 || (b = find(to)) == NULL || amount > a->cents) {
                printf("%d: transfer refused\n", line);
                refused++;
                continue;
            }
            a->cents -= amount;
            b->cents += amount;
        } else {
            printf("%d: unknown operation %s\n", line, op);
            refused++;
            continue;
        }
        printf("%d: %s %s ", line, op, a->owner);
        print_money(amount);
        printf(", balance ");
        print_money(a->cents);
        printf("\n");
    }
    for (i = 0; i < ACCOUNTS; i++) {
        printf("%d %-8s ", accounts[i].number, accounts[i].owner);
        print_money(accounts[i].cents);
        printf("\n");
    }
    printf("%d operations refused\n", refused);
    return refused > 0 ? 4 : 0;
}
