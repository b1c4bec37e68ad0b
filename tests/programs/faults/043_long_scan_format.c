/* A scanf format longer than the 200 bytes its conversion area holds. */
#include <stdio.h>

int main(void)
{
    int value = 0;

    sscanf("42", "%d                                                                                                                                                                                                                                      ", &value);
    printf("%d\n", value);
    return 0;
}
