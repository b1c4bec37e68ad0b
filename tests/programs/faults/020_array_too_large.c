/* A dimension beyond an int is more than the data space can hold. */
static char big[40000u];

int main(void)
{
    big[0] = 1;
    return 0;
}
