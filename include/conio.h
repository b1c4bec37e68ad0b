/* Direct console input and output for interpreted programs. */
#ifndef _CONIO_H
#define _CONIO_H

/* Reads a key without echo; an extended key comes as its scan code OR 0x80. */
int getch(void);
int putch(int c);
int cprintf(const char *format, ...);
void clrscr(void);
/* Moves the cursor to column x, row y, both counted from 0. */
void cursor(int x, int y);

#endif
