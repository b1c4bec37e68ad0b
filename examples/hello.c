/* A first program for the workbench: F9 runs it, F7 steps through it line by line. */
#include <stdio.h>

int square(int n)
{
	return n * n;
}

int main()
{
	int i;

	printf("Hello from Veskor!\n");
	for (i = 1; i <= 5; i++)
		printf("%d squared is %d\n", i, square(i));
	return 0;
}
