/* An array of student records: averages, the best student and a sort by mark. */
#include <stdio.h>
#include <string.h>

/* Grades the records while totalling marks and finding the best, then sorts the same array in
   place and prints it. Grades are set before the sort and move with their records. */
struct student {
    char name[12];
    int mark;
    char grade;
};

static struct student class_list[] = {
    { "Mira", 78, ' ' },
    { "Tomas", 92, ' ' },
    { "Ilse", 65, ' ' },
    { "Bram", 49, ' ' },
    { "Jorun", 85, ' ' },
    { "Emil", 92, ' ' }
};

char grade_for(int mark)
{
    /* Bounds are tested from the top down, so 78 fails 90 and 80 and gets C. */
    if (mark >= 90)
        return 'A';
    if (mark >= 80)
        return 'B';
    if (mark >= 65)
        return 'C';
    if (mark >= 50)
        return 'D';
    return 'F';
}

void sort_by_mark(struct student s[], int n)
{
    int i, j;
    struct student t;

    /* Each pass sinks the lowest remaining record to the end. Equal marks go by name, which puts
       Emil before Tomas. */
    for (i = 0; i < n - 1; i++)
        for (j = 0; j < n - 1 - i; j++)
            if (s[j].mark < s[j + 1].mark ||
                (s[j].mark == s[j + 1].mark && strcmp(s[j].name, s[j + 1].name) > 0)) {
                t = s[j];
                s[j] = s[j + 1];
                s[j + 1] = t;
            }
}

int main(void)
{
    int n = sizeof(class_list) / sizeof(class_list[0]), i, total = 0;
    struct student *best = &class_list[0];

    for (i = 0; i < n; i++) {
        class_list[i].grade = grade_for(class_list[i].mark);
        total += class_list[i].mark;
        /* A strict comparison keeps the first of equal marks, here Tomas. */
        if (class_list[i].mark > best->mark)
            best = &class_list[i];
    }
    /* best points into the array, so it is used before sorting moves other records there. */
    printf("average %.2f, best %s with %d\n", (double) total / n, best->name, best->mark);
    sort_by_mark(class_list, n);
    for (i = 0; i < n; i++)
        printf("%d. %-6s %3d %c\n", i + 1, class_list[i].name, class_list[i].mark,
               class_list[i].grade);
    return 0;
}
