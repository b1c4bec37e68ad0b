/* A struct with a member of its own type, with an initialiser: it would have no end. */
struct s { struct s i; } v = { 0 };

int main(void)
{
    return 0;
}
