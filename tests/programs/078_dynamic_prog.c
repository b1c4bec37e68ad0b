/* Dynamic programming: longest common subsequence, 0/1 knapsack and coin change counts. */
#include <stdio.h>
#include <string.h>

/* Solves three problems by building tables of smaller answers. lcs keeps its whole table, since it
   walks back through it to recover the sequence; knapsack and coin_ways update a single row, where
   the direction of the inner loop decides whether an item can be reused. The fixed tables limit
   strings to 19 characters, capacity to 50 and amount to 200. */
static int lcs_table[20][20];

int lcs(char *a, char *b, char *out)
{
    int n = strlen(a), m = strlen(b), i, j, k;

    for (i = 0; i <= n; i++)
        for (j = 0; j <= m; j++)
            if (i == 0 || j == 0)
                lcs_table[i][j] = 0;
            else if (a[i - 1] == b[j - 1])
                lcs_table[i][j] = lcs_table[i - 1][j - 1] + 1;
            else
                lcs_table[i][j] = lcs_table[i - 1][j] > lcs_table[i][j - 1] ? lcs_table[i - 1][j]
                                                                            : lcs_table[i][j - 1];
    k = lcs_table[n][m];
    out[k] = '\0';
    /* The walk back meets the matched characters last to first, so out is filled from its end. */
    for (i = n, j = m; i > 0 && j > 0;)
        if (a[i - 1] == b[j - 1]) {
            out[--k] = a[i - 1];
            i--;
            j--;
        } else if (lcs_table[i - 1][j] >= lcs_table[i][j - 1])
            i--;
        else
            j--;
    return lcs_table[n][m];
}

int knapsack(int weights[], int values[], int n, int capacity)
{
    static int best[51];
    int i, w;

    for (w = 0; w <= capacity; w++)
        best[w] = 0;
    /* Going down from capacity reads entries that do not yet include item i, so it is taken at
       most once. */
    for (i = 0; i < n; i++)
        for (w = capacity; w >= weights[i]; w--)
            if (best[w - weights[i]] + values[i] > best[w])
                best[w] = best[w - weights[i]] + values[i];
    return best[capacity];
}

long coin_ways(int coins[], int n, int amount)
{
    static long ways[201];
    int i, a;

    for (a = 0; a <= amount; a++)
        ways[a] = a == 0;
    /* With coins in the outer loop, order does not matter, and going up lets a coin repeat: 7 has
       6 ways, from 1, 2 and 5. */
    for (i = 0; i < n; i++)
        for (a = coins[i]; a <= amount; a++)
            ways[a] += ways[a - coins[i]];
    return ways[amount];
}

int main(void)
{
    static int weights[] = { 10, 20, 30, 5, 15 };
    static int values[] = { 60, 100, 120, 30, 70 };
    static int coins[] = { 1, 2, 5, 10, 20, 50, 100, 200 };
    char out[20];
    int len;

    len = lcs("AGGTABXY", "GXTXAYBX", out);
    printf("LCS length %d: %s\n", len, out);
    len = lcs("interpreter", "printer", out);
    printf("LCS length %d: %s\n", len, out);
    printf("knapsack 50: %d, 30: %d, 0: %d\n", knapsack(weights, values, 5, 50),
           knapsack(weights, values, 5, 30), knapsack(weights, values, 5, 0));
    printf("ways to make 200: %ld, 100: %ld, 7: %ld\n", coin_ways(coins, 8, 200),
           coin_ways(coins, 8, 100), coin_ways(coins, 8, 7));
    return 0;
}
