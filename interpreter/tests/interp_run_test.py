#!/usr/bin/env python3
"""Runs interp_run as a user does: its usage, unreadable files, exit values, and the form of
an interpreter error, in the edited file and in an included one."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

INTERP = None


def run(args, cwd, stdin=b""):
    return subprocess.run([INTERP, *args], cwd=cwd, input=stdin, capture_output=True, timeout=20)


class InterpRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="interp-run-")
        self.cwd = Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        (self.cwd / name).write_text(text)
        return name

    def test_usage_and_unreadable_file(self):
        for args in ([], ["missing.c"], ["."]):
            with self.subTest(args=args):
                done = run(args, self.cwd)
                self.assertEqual(done.returncode, 2)
                self.assertTrue(done.stderr)
                self.assertEqual(done.stdout, b"")

    def test_exit_values(self):
        cases = [
            ("int main(void) { return 7; }", 7),
            ("int main(void) { return 300; }", 300 % 256),
            ("void exit(int s);\nint f(int n) { if (n == 0) exit(3); return f(n - 1); }\n"
             "int main(void) { f(10); return 1; }", 3),
            ("int main(int argc, char **argv) { return argc * 10 + (argv[2][0] == 'b'); }", 31),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                name = self.write("prog.c", source)
                done = run([name, "a", "b"], self.cwd)
                self.assertEqual(done.returncode, expected, done.stderr)

    def test_error_in_the_edited_file(self):
        name = self.write("div.c", "int main(void)\n{\n  int z = 0;\n  return 1 / z;\n}\n")
        done = run([name], self.cwd)
        self.assertEqual(done.returncode, 255)
        self.assertEqual(done.stderr, b"div.c(4): error 27: divide by 0\n")

    def test_error_in_an_included_file(self):
        self.write("helper.h", "int half(int n)\n{\n  return n / 0;\n}\n")
        name = self.write("main.c", '#include "helper.h"\nint main(void) { return half(4); }\n')
        done = run([name], self.cwd)
        self.assertEqual(done.returncode, 255)
        self.assertEqual(done.stderr, b"helper.h(3): error 27: divide by 0\n")

    def test_output_before_an_error_is_kept(self):
        name = self.write("out.c", '#include <stdio.h>\nint main(void) { int *p = NULL;\n'
                                   'printf("before\\n");\nreturn *p;\n}\n')
        done = run([name], self.cwd)
        self.assertEqual(done.stdout, b"before\n")
        self.assertEqual(done.stderr, b"out.c(4): error 99: invalid memory access\n")
        self.assertEqual(done.returncode, 255)

    def test_math_exception_stops_on_its_line(self):
        # Line 5 holds the fault; line 4 is integer-only work that must not hide it.
        cases = [
            ("d = 1e308;", "d = d * 10.0;"),
            ("d = 1e308;", "i = d * d > 1.0 ? 1 : 2;"),
            ("d = 1e308;", "f(d * 10.0);"),
            ("", "d = sqrt(-1.0);"),
            ("", "d = atof(\"1e999\");"),
            ("", "scanf(\"%lf\", &d);"),
            ("", "i = (int)exp(1000.0);"),
        ]
        for before, fault in cases:
            with self.subTest(fault=fault):
                name = self.write("fe.c", "#include <stdio.h>\n#include <math.h>\n#include <stdlib.h>\n"
                                          f"double d; int i; int f(double x) {{ return 1; }} int main(void) {{ {before} i = 1;\n"
                                          f"{fault}\nprintf(\"after\\n\");\nreturn 0;\n}}\n")
                done = run([name], self.cwd, stdin=b"1e999\n")
                self.assertEqual(done.stderr, b"fe.c(5): error 89: math exception\n")
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.returncode, 255)


# A FILE opened by tmpfile, the steps given, then the whole file read back and printed.
STREAM_PROGRAM = """#include <stdio.h>
int main(void)
{
  FILE *f = tmpfile();
  int c, r;
  char buf[8];
  %s
  rewind(f);
  while ((c = fgetc(f)) != EOF)
    putchar(c);
  printf("|%%d\\n", fclose(f));
  return 0;
}
"""

# Every pair of stream calls, each sequence of three of them on a fresh file, in one run.
# Only a pushback straight after a write is left out (it is refused, as tested above).
STREAM_SEQUENCES = """#include <stdio.h>
int last_written;
int step(FILE *f, int op)
{
  char buf[8];
  char ch;
  int r = 0;
  switch (op) {
  case 0: r = fgetc(f); last_written = 0; break;
  case 1: r = fputc('z', f); last_written = 1; break;
  case 2: if (last_written) return -2; r = ungetc('u', f); break;
  case 3: r = fgets(buf, 4, f) != NULL; last_written = 0; break;
  case 4: r = fputs("pq", f); last_written = 1; break;
  case 5: r = fread(buf, 1, 2, f); last_written = 0; break;
  case 6: r = fwrite("rs", 1, 2, f); last_written = 1; break;
  case 7: r = fprintf(f, "%d", 7); last_written = 1; break;
  case 8: r = fscanf(f, "%c", &ch); last_written = 0; break;
  case 9: r = fseek(f, 1L, SEEK_SET); last_written = 0; break;
  case 10: rewind(f); last_written = 0; break;
  case 11: r = fflush(f); last_written = 0; break;
  default: r = (int)ftell(f); break;
  }
  return r;
}
int main(void)
{
  int a, b, c, runs = 0;
  FILE *f;
  for (a = 0; a < 13; a++)
    for (b = 0; b < 13; b++)
      for (c = 0; c < 13; c++) {
        f = tmpfile();
        fputs("abc", f);
        last_written = 1;
        step(f, a);
        step(f, b);
        step(f, c);
        rewind(f);
        while (fgetc(f) != EOF)
          ;
        if (fclose(f) == 0)
          runs++;
      }
  printf("%d\\n", runs);
  return 0;
}
"""


class StreamSwitches(unittest.TestCase):
    """Reading after writing and writing after reading without a seek between them act as if
    the program had called fseek(f, 0L, SEEK_CUR); a pushback onto a stream last written is
    refused with error 99. No sequence reaches the C library in a state it leaves undefined."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="interp-streams-")
        self.cwd = Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def run_program(self, text):
        (self.cwd / "streams.c").write_text(text)
        return run(["streams.c"], self.cwd)

    def test_switches_act_as_a_seek_to_the_current_position(self):
        cases = [
            # A pushback onto an empty file, then a write: the pushback goes, the write stays.
            ("r = ungetc(65, f); fputc(66, f); printf(\"%d \", r);", b"65 B|0\n"),
            # Written, flushed, pushed back: the pushback is read, then the end of the file.
            ("fputs(\"xy\", f); fflush(f); r = ungetc(65, f); c = fgetc(f);"
             " printf(\"%d %d %d \", r, c, fgetc(f));", b"65 65 -1 xy|0\n"),
            # Read after a write without a seek: the end of the file, and the write is kept.
            ("fputs(\"abc\", f); printf(\"%d \", fgetc(f)); fputc('d', f);", b"-1 abcd|0\n"),
            # Write after a read: at the position the read left.
            ("fputs(\"abcd\", f); rewind(f); c = fgetc(f); fputs(\"XY\", f); printf(\"%c \", c);",
             b"a aXYd|0\n"),
            # Write after a pushback in the middle: the pushback goes, the position is the read's.
            ("fputs(\"abcd\", f); rewind(f); fgetc(f); fgetc(f); ungetc('Q', f); fputc('Z', f);",
             b"aZcd|0\n"),
            # The formatted calls switch the same way.
            ("fprintf(f, \"12 34\"); rewind(f); fscanf(f, \"%d\", &r); fprintf(f, \"!\");"
             " printf(\"%d \", r);", b"12 12!34|0\n"),
            ("fwrite(\"abcd\", 1, 4, f); fseek(f, 1L, SEEK_SET); fread(buf, 1, 2, f);"
             " fwrite(\"Z\", 1, 1, f); printf(\"%d \", fgets(buf, 3, f) == NULL);", b"1 abcZ|0\n"),
        ]
        for steps, expected in cases:
            with self.subTest(steps=steps):
                done = self.run_program(STREAM_PROGRAM % steps)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout, expected)

    def test_pushback_onto_a_stream_last_written_is_refused(self):
        cases = [
            "fputc(66, f);\n  ungetc(65, f);",
            "fputs(\"ab\", f);\n  ungetc(65, f);",
            "fwrite(\"ab\", 1, 2, f);\n  ungetc(65, f);",
            "fprintf(f, \"%d\", 5);\n  ungetc(65, f);",
        ]
        for steps in cases:
            with self.subTest(steps=steps):
                done = self.run_program(STREAM_PROGRAM % steps)
                self.assertEqual(done.stderr, b"streams.c(8): error 99: invalid memory access\n")
                self.assertEqual(done.returncode, 255)

    def test_every_sequence_of_three_calls_ends_cleanly(self):
        (self.cwd / "sequences.c").write_text(STREAM_SEQUENCES)
        done = run(["sequences.c"], self.cwd)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout, b"2197\n")


if __name__ == "__main__":
    INTERP = str(Path(sys.argv.pop(1)).resolve())
    unittest.main()
