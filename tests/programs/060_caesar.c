/* Caesar shift and ROT13 of standard input, line by line; decoding restores the text. */
#include <stdio.h>
#include <string.h>

char shift_char(char c, int k)
{
    if (c >= 'a' && c <= 'z')
        return 'a' + (c - 'a' + k) % 26;
    if (c >= 'A' && c <= 'Z')
        return 'A' + (c - 'A' + k) % 26;
    return c;
}

void shift(char *s, int k)
{
    for (; *s; s++)
        *s = shift_char(*s, k);
}

int main(void)
{
    char line[120], copy[120];
    int k = 3;

    while (fgets(line, sizeof(line), stdin) != NULL) {
        strcpy(copy, line);
        shift(line, k);
        printf("shift %2d: %s", k, line);
        shift(line, 26 - k);
        printf("decoded:  %s", line);
        shift(copy, 13);
        printf("rot13:    %s", copy);
        k = (k * 7) % 26;
    }
    return 0;
}
