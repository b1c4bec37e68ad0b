/* Hand-written character classes and case conversion, applied to a sample text. */
#include <stdio.h>

/* Classifies characters by comparing ranges, with results of 0 or 1 that serve both as conditions
   and as amounts to add. main counts the classes in a sample text, prints it in both cases and
   builds a title-case copy. The letter ranges rely on A to Z and a to z being contiguous, as in
   ASCII. */
int is_digit(int c) { return c >= '0' && c <= '9'; }
int is_upper(int c) { return c >= 'A' && c <= 'Z'; }
int is_lower(int c) { return c >= 'a' && c <= 'z'; }
int is_alpha(int c) { return is_upper(c) || is_lower(c); }
int is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
int is_punct(int c) { return c > 32 && c < 127 && !is_alpha(c) && !is_digit(c); }
/* 'h' lies 7 past 'a' and so becomes 'A' + 7, 'H'; other characters pass through. */
int to_upper(int c) { return is_lower(c) ? c - 'a' + 'A' : c; }
int to_lower(int c) { return is_upper(c) ? c - 'A' + 'a' : c; }

int main(void)
{
    static char text[] = "Hello, World! It's 10:45 on Day 3.\tTabs\tand CAPS.";
    char title[80];
    int i, digits = 0, alpha = 0, space = 0, punct = 0, start = 1;

    for (i = 0; text[i] != '\0'; i++) {
        digits += is_digit(text[i]);
        alpha += is_alpha(text[i]);
        space += is_space(text[i]);
        punct += is_punct(text[i]);
    }
    printf("digits %d, letters %d, spaces %d, punctuation %d\n", digits, alpha, space, punct);
    for (i = 0; text[i] != '\0'; i++)
        putchar(to_upper(text[i]));
    putchar('\n');
    for (i = 0; text[i] != '\0'; i++)
        putchar(to_lower(text[i]));
    putchar('\n');
    for (i = 0; text[i] != '\0'; i++) {
        title[i] = (char) (start ? to_upper(text[i]) : to_lower(text[i]));
        /* Only white space starts a new word, so the s in "It's" stays lower case. */
        start = is_space(text[i]);
    }
    title[i] = '\0';
    printf("%s\n", title);
    printf("'%c' + 1 = '%c', 'z' - 'a' = %d, '0' as int %d, '\\n' as int %d\n", 'A', 'A' + 1,
           'z' - 'a', '0', '\n');
    return 0;
}
