/* Hand-written string functions: length, copy, reverse, search, compare and palindromes. */
#include <stdio.h>

/* Handles NUL-terminated strings by hand, with the length function supplying the end index for
   reversal and the palindrome test. Nothing is allocated: results go into the caller's memory,
   which must be large enough. main reverses its copy in place before searching it. */
int my_strlen(char *s)
{
    char *p = s;

    while (*p)
        p++;
    return p - s;
}

void my_strcpy(char *dst, char *src)
{
    /* The value tested is the character just copied, so the terminator is copied too. */
    while ((*dst++ = *src++) != '\0')
        ;
}

void reverse(char *s)
{
    int i, j;
    char t;

    /* An empty string starts with j at -1 and is left alone. */
    for (i = 0, j = my_strlen(s) - 1; i < j; i++, j--) {
        t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
}

int index_of(char *s, char c)
{
    int i;

    for (i = 0; s[i] != '\0'; i++)
        if (s[i] == c)
            return i;
    return -1;
}

int my_strcmp(char *a, char *b)
{
    /* Testing *a stops the loop at a shared terminator; if only b ends, the characters differ. */
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a - *b;
}

int is_palindrome(char *s)
{
    int i = 0, j = my_strlen(s) - 1;

    while (i < j) {
        if (s[i] != s[j])
            return 0;
        i++;
        j--;
    }
    return 1;
}

int count_words(char *s)
{
    int n = 0, in_word = 0;

    for (; *s; s++) {
        if (*s == ' ' || *s == '\t')
            in_word = 0;
        else if (!in_word) {
            /* A word counts at its first character, so extra blanks add nothing. */
            in_word = 1;
            n++;
        }
    }
    return n;
}

int main(void)
{
    char buf[80];
    static char *words[] = { "level", "rotor", "hello", "a", "", "abca" };
    int i;

    my_strcpy(buf, "interpreter");
    printf("%s has %d characters\n", buf, my_strlen(buf));
    reverse(buf);
    printf("reversed: %s\n", buf);
    printf("index of 'p' in \"%s\": %d, of 'z': %d\n", buf, index_of(buf, 'p'), index_of(buf, 'z'));
    printf("compare abc/abd: %d, abc/abc: %d, b/a: %d\n", my_strcmp("abc", "abd"),
           my_strcmp("abc", "abc"), my_strcmp("b", "a"));
    for (i = 0; i < 6; i++)
        printf("\"%s\" palindrome: %d\n", words[i], is_palindrome(words[i]));
    printf("words: %d\n", count_words("  the quick\tbrown   fox "));
    return 0;
}
