/* Reads integers with scanf until the end of input: count, sum, minimum, maximum and average. */
#include <stdio.h>

int main(void)
{
    int n, count = 0, min = 0, max = 0, result;
    long sum = 0;

    while ((result = scanf("%d", &n)) == 1) {
        if (count == 0 || n < min)
            min = n;
        if (count == 0 || n > max)
            max = n;
        sum += n;
        count++;
    }
    printf("scanf finally returned %d\n", result);
    if (count == 0) {
        printf("no numbers\n");
        return 1;
    }
    printf("%d numbers, sum %ld, min %d, max %d, average %.3f\n", count, sum, min, max,
           (double) sum / count);
    return 0;
}
