/* Directory search for interpreted programs: findfirst, findnext and the find block. */
#ifndef _DIR_H
#define _DIR_H

/* File attributes, as the search reports them in ff_attrib and as findfirst's
   attributes argument asks for them (0 finds ordinary files only). */
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL  0x08
#define FA_DIREC  0x10
#define FA_ARCH   0x20

/* The find block, 286 bytes: offset 0 the search's own state, 21 the attributes,
   22 the time and 24 the date of the last change (packed as DOS packs them),
   26 the size, 30 the name with its NUL. The name has room for any name a
   directory may hold, not only for the 8.3 names of DOS. */
struct ffblk {
    char ff_reserved[21];
    char ff_attrib;
    unsigned ff_ftime;
    unsigned ff_fdate;
    long ff_fsize;
    char ff_name[256];
};

/* Both return 0 when an entry was found and -1 when there is none (more). */
int findfirst(const char *path, struct ffblk *block, int attributes);
int findnext(struct ffblk *block);

#endif
