/* Binary file access: fwrite and fread of byte records, fseek to a record, ftell positions. */
#include <stdio.h>
#include <string.h>

/* Writes ten records of equal size, so record i starts at byte i * RECORD and can be reached by
   seeking. main then reads every third record from the end backwards, one by a relative seek, and
   one cut short. */
#define RECORD 8

int main(void)
{
    static char name[] = "prog037.bin";
    char rec[RECORD], back[RECORD + 1];
    FILE *fp;
    int i, got;
    long size;

    fp = fopen(name, "wb");
    for (i = 0; i < 10; i++) {
        /* Seven characters and the terminator fill rec exactly, so i must stay below 1000. */
        sprintf(rec, "rec-%03d", i);
        fwrite(rec, 1, RECORD, fp);
    }
    printf("written, position %ld\n", ftell(fp));
    fclose(fp);

    fp = fopen(name, "rb");
    fseek(fp, 0L, SEEK_END);
    size = ftell(fp);
    printf("size %ld bytes, %ld records\n", size, size / RECORD);
    for (i = 9; i >= 0; i -= 3) {
        fseek(fp, (long) i * RECORD, SEEK_SET);
        got = fread(back, 1, RECORD, fp);
        back[RECORD - 1] = '\0';
        printf("record %d: %s (%d bytes, now at %ld)\n", i, back, got, ftell(fp));
    }
    /* The loop left the position at 8, so this returns to record 0. */
    fseek(fp, -(long) RECORD, SEEK_CUR);
    fread(back, RECORD, 1, fp);
    printf("re-read after SEEK_CUR: %s\n", back);
    /* Only 4 of the 80 bytes remain to be read. */
    fseek(fp, 76L, SEEK_SET);
    got = fread(back, 1, RECORD, fp);
    printf("short read at end: %d bytes\n", got);
    fclose(fp);
    remove(name);
    return 0;
}
