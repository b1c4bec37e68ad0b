/* A menu-driven program of the kind every course has: choices read with scanf until quit. */
#include <stdio.h>

/* Keeps a list of at most 20 numbers that is changed through a menu, adding and removing at the
   end like a stack. main shows the menu before each choice and stops at 0 or when no number can be
   read. The number of items left becomes the exit status. */
static int items[20];
static int count;

void show_menu(void)
{
    printf("1) add  2) remove last  3) list  4) stats  0) quit\n");
    printf("choice: ");
}

int main(void)
{
    int choice, value, i, min, max;
    long sum;

    for (;;) {
        show_menu();
        if (scanf("%d", &choice) != 1) {
            printf("\nno more input\n");
            break;
        }
        printf("%d\n", choice);
        if (choice == 0)
            break;
        switch (choice) {
        case 1:
            /* This break leaves only the switch; the next read of choice then finds the same bad
               or ended input and stops the loop. */
            if (scanf("%d", &value) != 1)
                break;
            /* The value has been read by now, so a full list drops it instead of leaving it to be
               taken as the next choice. */
            if (count == 20) {
                printf("list full\n");
                break;
            }
            items[count++] = value;
            printf("added %d\n", value);
            break;
        case 2:
            if (count == 0)
                printf("nothing to remove\n");
            else
                printf("removed %d\n", items[--count]);
            break;
        case 3:
            printf("%d items:", count);
            for (i = 0; i < count; i++)
                printf(" %d", items[i]);
            printf("\n");
            break;
        case 4:
            if (count == 0) {
                printf("no items\n");
                break;
            }
            sum = 0;
            /* There is at least one item here, so items[0] is a valid start and the mean does not
               divide by zero. */
            min = max = items[0];
            for (i = 0; i < count; i++) {
                sum += items[i];
                if (items[i] < min)
                    min = items[i];
                if (items[i] > max)
                    max = items[i];
            }
            printf("sum %ld min %d max %d mean %.2f\n", sum, min, max, (double) sum / count);
            break;
        default:
            printf("unknown choice %d\n", choice);
        }
    }
    printf("bye with %d items\n", count);
    return count;
}
