/* Gives including texts one macro with a parameter, one without, and a global. */
#define HALF(x) ((x)/2)
#define NAME "defs"
int shared;
