/* The error variable errno and the error numbers the library sets in it. */
#ifndef _ERRNO_H
#define _ERRNO_H

int *_Errno(void);

#define errno (*_Errno())

/* The host's numbers, since the library calls pass them on unchanged. */
#define EPERM         1
#define ENOENT        2
#define EINTR         4
#define EIO           5
#define EBADF         9
#define ENOMEM       12
#define EACCES       13
#define EBUSY        16
#define EEXIST       17
#define EXDEV        18
#define ENOTDIR      20
#define EISDIR       21
#define EINVAL       22
#define ENFILE       23
#define EMFILE       24
#define EFBIG        27
#define ENOSPC       28
#define ESPIPE       29
#define EROFS        30
#define EPIPE        32
#define EDOM         33
#define ERANGE       34
#define ENAMETOOLONG 36
#define ENOTEMPTY    39
#define ELOOP        40

#endif
