#!/usr/bin/env python3
"""Tests of compare.py against a stand-in interpreter that behaves well or badly on purpose."""

import os
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
COMPARE = HERE.parent / "compare.py"
FAKE = HERE / "fake_interp.py"
sys.path.insert(0, str(HERE.parent))
import compare  # noqa: E402

# Programs that use standard input, arguments, files and a nonzero exit code.
SAMPLE_PROGRAMS = ["019", "049", "037", "051"]
FAULT = "001"


def harness(*args: str, mode: str = "gcc", error: str = "", interp: str = str(FAKE),
            cwd: Path | None = None) -> subprocess.CompletedProcess:
    env = dict(os.environ, FAKE_MODE=mode, FAKE_ERROR=error)
    return subprocess.run([sys.executable, str(COMPARE), "--interp", interp, *args],
                          capture_output=True, text=True, env=env, timeout=120, cwd=cwd)


class ComparisonTest(unittest.TestCase):
    def test_a_correct_interpreter_passes(self):
        done = harness(*SAMPLE_PROGRAMS)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn(f"{len(SAMPLE_PROGRAMS)} of {len(SAMPLE_PROGRAMS)} passed", done.stdout)

    def test_a_relative_interpreter_path_works(self):
        # Each run happens in a directory of its own, so the path must not stay relative.
        done = harness("051", interp=f"./{FAKE.name}", cwd=FAKE.parent)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_misbehaviour_is_reported(self):
        cases = [  # mode, extra options, text the report must hold
            ("garble", [], "+extra line"),
            ("crlf", [], "+returning 3 from main\\r"),
            ("exit", [], "exit code 4, gcc gives 3"),
            ("crash", [], "killed by signal 11"),
            ("hang", ["--timeout", "1"], "timed out"),
        ]
        for mode, options, text in cases:
            with self.subTest(mode=mode):
                done = harness(*options, "051", mode=mode)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn("FAIL 051_", done.stdout)
                self.assertIn(text, done.stdout)

    def test_fault_expectations(self):
        number, line = compare.read_expectation(compare.find_program(FAULT, compare.FAULTS))
        cases = [  # mode, error printed, passes
            ("error", f"{number} {line}", True),
            ("error", f"{number + 1} {line}", False),
            ("error", f"{number} {line + 1}", False),
            ("error-exit0", f"{number} {line}", False),
            ("crash", "", False),
        ]
        for mode, error, passes in cases:
            with self.subTest(mode=mode, error=error):
                done = harness("--faults", FAULT, mode=mode, error=error)
                self.assertEqual(done.returncode, 0 if passes else 1, done.stdout)

    def test_every_fault_has_an_expectation(self):
        faults = compare.list_programs(compare.FAULTS)
        self.assertTrue(faults)
        for program in faults:
            number, line = compare.read_expectation(program)
            source_lines = program.source.read_text().splitlines()
            self.assertTrue(1 <= line <= len(source_lines), program.name)
            # A dialect error of its own, never the internal assertion (98).
            self.assertTrue(1 <= number <= 99 and number != 98, program.name)


class DialectCheckTest(unittest.TestCase):
    def test_problems_found(self):
        cases = [  # source, expected problem (None: clean)
            ('int main(void) { return 0; }\n', None),
            ('int main(void) { printf("http://x"); return 0; }\n', None),
            ('int main(void) { return 0; } // note\n', "a // comment"),
            ('int main(void) { signed char c = 1; return c; }\n', "the keyword signed"),
            ('#include <assert.h>\nint main(void) { return 0; }\n', "header <assert.h>"),
            ('int main(void) { qsort(a, 1, 2, f); return 0; }\n', "calls qsort"),
            ('static int a[] = { 1, 2, };\nint main(void) { return a[0]; }\n',
             "a trailing comma"),
            ('int twice(int x) { return 2 * x; }\nint main(void) { return twice(1); }\n', None),
        ]
        for index, (text, problem) in enumerate(cases):
            with self.subTest(case=index):
                path = Path(self.tmp) / f"case{index}.c"
                path.write_text(text)
                found = compare.dialect_problems(path)
                if problem is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(problem in p for p in found), found)

    def setUp(self):
        import tempfile
        self._dir = tempfile.TemporaryDirectory()
        self.tmp = self._dir.name

    def tearDown(self):
        self._dir.cleanup()


class FaultCheckTest(unittest.TestCase):
    def test_a_fault_that_is_not_c_must_be_refused_by_gcc(self):
        import shutil
        import tempfile
        valid = "int main(void) { return 0; }\n"
        invalid = "struct s { struct s i; };\nint main(void) { return 0; }\n"
        cases = [  # source, marked "gcc refuses", problem expected (None: clean)
            (valid, False, None),
            (invalid, True, None),
            (valid, True, "says gcc refuses it"),
            (invalid, False, "gcc could not compile"),
        ]
        gcc = shutil.which("gcc")
        if gcc is None:
            self.skipTest("no gcc")
        for index, (text, marked, problem) in enumerate(cases):
            with self.subTest(case=index), tempfile.TemporaryDirectory() as tmp:
                source = Path(tmp) / "001_case.c"
                source.write_text(text)
                source.with_suffix(".expect").write_text(
                    "# a case\n" + (compare.GCC_REFUSES + "\n" if marked else "") + "85 1\n")
                program = compare.Program(source)
                self.assertEqual(compare.read_expectation(program), (85, 1))
                found = compare.check_corpus_program(program, gcc, 20.0, True)
                if problem is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(problem in p for p in found), found)


class ProgramLookupTest(unittest.TestCase):
    def test_names_numbers_and_paths_resolve(self):
        full = compare.find_program("019_brackets", compare.HERE)
        for spec in ["019", "019_brackets", "019_brackets.c", str(full.source)]:
            with self.subTest(spec=spec):
                self.assertEqual(compare.find_program(spec, compare.HERE).source, full.source)
        with self.assertRaises(SystemExit):
            compare.find_program("999", compare.HERE)


if __name__ == "__main__":
    unittest.main()
