/* An unclosed for in a void function runs main's statements after it, its return among
   them: whether that return may give a value depends on the function it runs in. */
void fill(int *cells, int n)
{
    int i;
    for (i = 0; cells[i] = i;
}

int main(void)
{
    int cells[4];
    fill(cells, 4);
    fill(cells, 5);
    return 0;
}
