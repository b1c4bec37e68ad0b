/* Non-local jumps for interpreted programs. */
#ifndef _SETJMP_H
#define _SETJMP_H

/* The interpreter keeps a mark and its own record of the jump point here (92 bytes). */
typedef char jmp_buf[92];

int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value);

#endif
