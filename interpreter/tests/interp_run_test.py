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


if __name__ == "__main__":
    INTERP = str(Path(sys.argv.pop(1)).resolve())
    unittest.main()
