/* Nested structs, arrays inside structs, pointers to members and chains of arrows. */
#include <stdio.h>
#include <string.h>

/* Fills three static records through pointers to their members, then links and prints them. Each
   manager pointer is NULL or refers to an element of the same array, so there is nothing to free. */
struct date {
    int day, month, year;
};

struct person {
    char name[20];
    struct date born;
    struct person *manager;
    int scores[3];
};

void print_person(struct person *p)
{
    printf("%s, born %02d.%02d.%d", p->name, p->born.day, p->born.month, p->born.year);
    /* The head of the chain has no manager whose name could be read. */
    if (p->manager != NULL)
        printf(", reports to %s", p->manager->name);
    printf(", scores %d/%d/%d\n", p->scores[0], p->scores[1], p->scores[2]);
}

int main(void)
{
    static struct person staff[3];
    struct date *d;
    int *score;
    int i;

    strcpy(staff[0].name, "Ada");
    strcpy(staff[1].name, "Brunhild");
    strcpy(staff[2].name, "Caspar");
    for (i = 0; i < 3; i++) {
        d = &staff[i].born;
        d->day = 3 + i * 9;
        d->month = 1 + i * 4;
        d->year = 1950 + i * 7;
        /* The pointer difference gives the index 0 to 2, so the first record gets 5, 6, 7 and the
           second 10, 12, 14. */
        for (score = staff[i].scores; score < staff[i].scores + 3; score++)
            *score = (i + 1) * (int) (score - staff[i].scores + 5);
    }
    staff[0].manager = NULL;
    staff[1].manager = &staff[0];
    staff[2].manager = &staff[1];
    for (i = 0; i < 3; i++)
        print_person(&staff[i]);
    /* Going up two levels needs staff[1] to have a manager as well. */
    printf("top of chain from %s: %s\n", staff[2].name, staff[2].manager->manager->name);
    printf("initial of manager's manager: %c\n", staff[2].manager->manager->name[0]);
    return 0;
}
