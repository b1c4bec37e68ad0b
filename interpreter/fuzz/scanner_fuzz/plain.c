/* Covers number bases, escapes, joined operators, adjacent strings, a label and an ellipsis for
   the tokeniser. */
int main(int argc, char **argv)
{
  int x = 0x1F + 0177 + 32768 + 7L;
  double d = 1.5e3 + .25;
  char *s = "ab\n\x41\101";
  x += 1; x <<= 2; x >>= 1;
  if (x != 3 && x >= 2 || x <= 1) goto done;
  s = "one" 
"two";
  x = x ? 'a' : '\0';
done:
  switch (x) { case 1: break; default: ; }
  return f(s, ...);
}
