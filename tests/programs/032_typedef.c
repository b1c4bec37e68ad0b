/* typedef names for scalars, structs and pointers to structs, used in declarations and casts. */
#include <stdio.h>
#include <stdlib.h>

/* Keeps one account on the stack and one on the heap and updates both through deposit. AccountRef
   is a pointer type, so deposit changes the caller's account and not a copy. */
typedef unsigned char byte;
typedef long money;
typedef struct account {
    char owner[16];
    money balance;
} Account;
typedef struct account *AccountRef;

money deposit(AccountRef a, money amount)
{
    a->balance += amount;
    return a->balance;
}

int main(void)
{
    Account local;
    AccountRef heap;
    byte b = 250;
    money total;
    int i;

    sprintf(local.owner, "%s", "Greta");
    local.balance = 1000L;
    heap = (AccountRef) malloc(sizeof(Account));
    sprintf(heap->owner, "%s-%d", "Hal", 9);
    heap->balance = 0L;
    for (i = 1; i <= 4; i++) {
        deposit(&local, (money) i * 250);
        deposit(heap, 70000L);
    }
    /* The sum is 3500 + 280000 = 283500. */
    total = local.balance + heap->balance;
    printf("%s has %ld, %s has %ld, together %ld\n", local.owner, local.balance, heap->owner,
           heap->balance, total);
    /* 260 does not fit in an 8-bit byte and is reduced modulo 256 to 4. */
    b += 10;
    printf("byte 250 + 10 wraps to %d\n", b);
    free(heap);
    return 0;
}
