/* A graph as an adjacency matrix: breadth-first distances, depth-first order and connected parts. */
#include <stdio.h>

#define V 9

static int adj[V][V];
static int visited[V];

void add_edge(int a, int b)
{
    adj[a][b] = adj[b][a] = 1;
}

void bfs(int start, int dist[])
{
    /* A vertex gets its distance when it is queued, so it enters at most once and V places are
       enough. */
    int queue[V], head = 0, tail = 0, u, v;

    /* -1 means not reached yet, and it stays for vertices with no path from start. */
    for (v = 0; v < V; v++)
        dist[v] = -1;
    dist[start] = 0;
    queue[tail++] = start;
    while (head < tail) {
        u = queue[head++];
        for (v = 0; v < V; v++)
            if (adj[u][v] && dist[v] < 0) {
                dist[v] = dist[u] + 1;
                queue[tail++] = v;
            }
    }
}

void dfs(int u)
{
    int v;

    /* Marked before the recursion; otherwise the cycle 0, 1, 3, 2 would never end. */
    visited[u] = 1;
    printf(" %d", u);
    for (v = 0; v < V; v++)
        if (adj[u][v] && !visited[v])
            dfs(v);
}

int main(void)
{
    int dist[V], v, parts = 0;

    add_edge(0, 1);
    add_edge(0, 2);
    add_edge(1, 3);
    add_edge(2, 3);
    add_edge(3, 4);
    add_edge(4, 5);
    add_edge(6, 7);
    bfs(0, dist);
    for (v = 0; v < V; v++)
        printf("distance 0 -> %d: %d\n", v, dist[v]);
    /* dfs marks all it can reach, so a vertex still unmarked here begins a new part: 0 to 5, then
       6 and 7, then 8 alone. */
    for (v = 0; v < V; v++)
        if (!visited[v]) {
            printf("part %d:", ++parts);
            dfs(v);
            printf("\n");
        }
    printf("%d connected parts\n", parts);
    return 0;
}
