/* Arguments converted to their parameters' types: variables and values of other widths,
   const and plain pointers to const parameters, doubles to integers and back, and calls
   of the same functions with the same argument shapes again and again. */
#include <stdio.h>
#include <string.h>

struct pair {
    int a;
    int b;
};

long widen(long l);
int narrow(int i);
double halve(double d);
int length(const char *s);
int sum_pair(const struct pair *p, int scale);
char next(char c);
long four(int a, long b, double c, const char *d);

long widen(long l)
{
    return l * 3L;
}

int narrow(int i)
{
    return i / 2;
}

double halve(double d)
{
    return d / 2.0;
}

int length(const char *s)
{
    return (int) strlen(s);
}

int sum_pair(const struct pair *p, int scale)
{
    return (p->a + p->b) * scale;
}

char next(char c)
{
    return (char) (c + 1);
}

long four(int a, long b, double c, const char *d)
{
    return a + b + (long) c + d[0];
}

int main(void)
{
    const char *word = "conversions";
    char buffer[16];
    struct pair pr;
    long total = 0L;
    int i;
    char c = 'x';
    double d = 7.75;

    strcpy(buffer, "plain");
    pr.a = 3;
    pr.b = 4;
    for (i = 0; i < 6; i++) {
        total += widen(i);             /* int to long */
        total += widen(40000L + i);    /* long as it is */
        total += narrow(30001L + i);   /* long to int */
        total += narrow(d * i);        /* double to int */
        total += (long) halve(i);      /* int to double */
        total += (long) halve(d);
        total += length(word) + length(buffer) + length("xy");
        total += sum_pair(&pr, c);     /* char to int */
        c = next(c + i);               /* int to char */
        total += c;
        total += four(c, i, d + i, word);
        total += four(i * 1000, c, i, buffer);
        printf("%d %ld %d\n", i, total, (int) c);
    }
    return (int) (total % 100);
}
