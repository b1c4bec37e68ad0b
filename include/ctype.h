/* Character classes and case conversion for interpreted programs, as macros over a table. */
#ifndef _CTYPE_H
#define _CTYPE_H

/* Class bits of each byte value in the C locale: 1 upper case, 2 lower case, 4 digit,
   8 white space, 16 punctuation, 32 control, 64 hexadecimal letter, 128 the blank.
   Bytes from 128 up belong to no class. The table is indexed by the argument as an
   unsigned char, so EOF (-1) and negative chars are in range and belong to no class,
   and each macro reads its argument once. */
static unsigned char _ctype[256] = {
     32,  32,  32,  32,  32,  32,  32,  32,  32,  40,  40,  40,  40,  40,  32,  32,
     32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,  32,
    136,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,  16,
      4,   4,   4,   4,   4,   4,   4,   4,   4,   4,  16,  16,  16,  16,  16,  16,
     16,  65,  65,  65,  65,  65,  65,   1,   1,   1,   1,   1,   1,   1,   1,   1,
      1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,  16,  16,  16,  16,  16,
     16,  66,  66,  66,  66,  66,  66,   2,   2,   2,   2,   2,   2,   2,   2,   2,
      2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,  16,  16,  16,  16,  32,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0
};

/* Holds the argument of toupper and tolower, which need it twice. Both compute their
   result arithmetically, so it is a value, never this variable itself. */
static int _ctype_c;

#define isupper(c)  (_ctype[(unsigned char) (c)] & 1)
#define islower(c)  (_ctype[(unsigned char) (c)] & 2)
#define isalpha(c)  (_ctype[(unsigned char) (c)] & 3)
#define isdigit(c)  (_ctype[(unsigned char) (c)] & 4)
#define isalnum(c)  (_ctype[(unsigned char) (c)] & 7)
#define isxdigit(c) (_ctype[(unsigned char) (c)] & 68)
#define isspace(c)  (_ctype[(unsigned char) (c)] & 8)
#define ispunct(c)  (_ctype[(unsigned char) (c)] & 16)
#define iscntrl(c)  (_ctype[(unsigned char) (c)] & 32)
#define isgraph(c)  (_ctype[(unsigned char) (c)] & 23)
#define isprint(c)  (_ctype[(unsigned char) (c)] & 151)

#define toupper(c)  (_ctype_c = (c), _ctype_c - (_ctype[(unsigned char) _ctype_c] & 2) * 16)
#define tolower(c)  (_ctype_c = (c), _ctype_c + (_ctype[(unsigned char) _ctype_c] & 1) * 32)

#endif
