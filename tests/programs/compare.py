#!/usr/bin/env python3
"""Runs the C program corpus under gcc and under the interpreter and compares the two.

A program NNN_name.c may have NNN_name.in (its standard input) and NNN_name.args (its
arguments, one per line). Programs under faults/ must end with the interpreter error
named in their NNN_name.expect file instead of a result.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
FAULTS = HERE / "faults"
# Brace elision in initialisers is C; the corpus tests it, so gcc is not asked to warn of it.
GCC_FLAGS = ["-std=c89", "-pedantic", "-Wall", "-Wno-unused", "-Wno-missing-braces", "-O0"]
# The corpus check also runs each program built with these, so that the reference is sound.
SANITIZER_FLAGS = ["-g", "-fsanitize=address,undefined", "-fno-sanitize-recover=all"]
ERROR_LINE = re.compile(rb"^(?P<file>.*)\((?P<line>\d+)\): error (?P<num>\d+): ")
INTERPRETER_ERROR_EXIT = 255
# Both runs see the same clock zone and locale, so local time and number formats agree.
RUN_ENVIRONMENT = {"TZ": "UTC0", "LC_ALL": "C"}

# What the dialect offers: the headers the interpreter provides and its library functions.
DIALECT_HEADERS = {"stdio.h", "stdlib.h", "string.h", "math.h", "time.h", "setjmp.h",
                   "conio.h", "dir.h", "errno.h", "stddef.h", "ctype.h", "limits.h"}
DIALECT_FUNCTIONS = set("""
    _Errno _filename _lineno abs acos asctime asin atan atan2 atof atoi atol ceil clrscr
    cos cosh cprintf cursor exit exp fabs fclose fflush fgetc fgets findfirst findnext floor
    fopen fprintf fputc fputs fread free fscanf fseek ftell fwrite getch getchar gets gmtime
    localtime log log10 longjmp malloc mktime pow printf putch putchar puts remove rename
    rewind scanf setjmp sin sinh sprintf sqrt sscanf strcat strcmp strcpy strlen strncat
    strncmp strncpy system tan tanh time tmpfile tmpnam ungetc""".split())
C_KEYWORDS = set("""
    auto break case char const continue default do double else enum extern float for goto
    if int long register return short sizeof static struct switch typedef union unsigned
    void volatile while""".split())


@dataclass
class Run:
    stdout: bytes
    stderr: bytes
    code: int  # negative: killed by that signal
    timed_out: bool = False
    leftovers: list[str] = field(default_factory=list)


@dataclass
class Program:
    source: Path

    @property
    def name(self) -> str:
        return self.source.stem

    def sibling(self, suffix: str) -> Path:
        return self.source.with_suffix(suffix)

    def stdin_bytes(self) -> bytes:
        path = self.sibling(".in")
        return path.read_bytes() if path.exists() else b""

    def arguments(self) -> list[str]:
        path = self.sibling(".args")
        return path.read_text().splitlines() if path.exists() else []


def list_programs(folder: Path) -> list[Program]:
    return [Program(p) for p in sorted(folder.glob("[0-9][0-9][0-9]_*.c"))]


def find_program(spec: str, folder: Path) -> Program:
    """Accepts a path, a name with or without .c, or just the number prefix."""
    path = Path(spec)
    if path.suffix == ".c" and path.exists():
        return Program(path.resolve())
    stem = path.stem if path.suffix == ".c" else path.name
    matches = [p for p in list_programs(folder)
               if p.name == stem or p.name.split("_", 1)[0] == stem]
    if len(matches) != 1:
        raise SystemExit(f"compare.py: no single program named '{spec}' in {folder}")
    return matches[0]


def execute(command: list[str], program: Program, timeout: float) -> Run:
    """Runs command in a fresh working directory so that temporary files cannot collide."""
    with tempfile.TemporaryDirectory(prefix="corpus-run-") as cwd:
        try:
            done = subprocess.run(command + program.arguments(), input=program.stdin_bytes(),
                                  capture_output=True, cwd=cwd, timeout=timeout,
                                  env=dict(os.environ, **RUN_ENVIRONMENT))
        except subprocess.TimeoutExpired as expired:
            return Run(expired.stdout or b"", expired.stderr or b"", -1, timed_out=True)
        leftovers = sorted(os.listdir(cwd))
    return Run(done.stdout, done.stderr, done.returncode, leftovers=leftovers)


def compile_with_gcc(gcc: str, program: Program, outdir: Path, werror: bool,
                     extra: list[str] | None = None) -> Path:
    binary = outdir / (program.name + ("-sanitized" if extra else ""))
    flags = GCC_FLAGS + (["-Werror"] if werror else []) + (extra or [])
    done = subprocess.run([gcc, *flags, "-o", str(binary), str(program.source), "-lm"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise CorpusError(f"gcc could not compile {program.source.name}:\n{done.stderr}")
    return binary


class CorpusError(Exception):
    pass


def describe_exit(run: Run) -> str:
    if run.timed_out:
        return "timed out"
    if run.code < 0:
        return f"killed by signal {-run.code}"
    return f"exit code {run.code}"


def output_diff(expected: bytes, actual: bytes, limit: int = 80) -> str:
    if expected == actual:
        return ""
    # Carriage returns are shown, so that a line end of the wrong kind is visible.
    left = expected.decode("latin-1").replace("\r", "\\r").splitlines(keepends=True)
    right = actual.decode("latin-1").replace("\r", "\\r").splitlines(keepends=True)
    lines = list(difflib.unified_diff(left, right, "gcc", "interpreter", n=2))
    text = "".join(line if line.endswith("\n") else line + "\\ (no line end)\n"
                   for line in lines[:limit])
    if len(lines) > limit:
        text += f"... {len(lines) - limit} more diff lines\n"
    if not text:  # same lines, different bytes: show where
        at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b),
                  min(len(expected), len(actual)))
        text = f"outputs differ at byte {at}\n"
    return text


def compare_program(program: Program, interp: str, gcc: str, timeout: float) -> list[str]:
    """Returns the problems found; empty when the interpreter matches gcc."""
    with tempfile.TemporaryDirectory(prefix="corpus-gcc-") as outdir:
        binary = compile_with_gcc(gcc, program, Path(outdir), werror=False)
        reference = execute([str(binary)], program, timeout)
    if reference.timed_out or reference.code < 0:
        raise CorpusError(f"{program.name}: the gcc build {describe_exit(reference)}")
    actual = execute([interp, str(program.source)], program, timeout)
    problems = []
    if actual.timed_out or actual.code < 0:
        problems.append(f"interpreter {describe_exit(actual)}")
    elif actual.code != reference.code:
        problems.append(f"exit code {actual.code}, gcc gives {reference.code}")
    diff = output_diff(reference.stdout, actual.stdout)
    if diff:
        problems.append("standard output differs:\n" + diff)
    if problems and actual.stderr:
        problems.append("interpreter stderr:\n" + actual.stderr.decode("latin-1")[:2000])
    return problems


GCC_REFUSES = "gcc refuses"


def expectation_lines(program: Program) -> list[str]:
    path = program.sibling(".expect")
    if not path.exists():
        raise CorpusError(f"{program.name}: no {path.name}")
    return [text for text in (raw.strip() for raw in path.read_text().splitlines())
            if text and not text.startswith("#")]


def read_expectation(program: Program) -> tuple[int, int]:
    """The .expect file: '#' comment lines, perhaps the line 'gcc refuses' (the program is
    not C, and gcc must say so), then one line 'ERROR-NUMBER LINE'."""
    for text in expectation_lines(program):
        if text != GCC_REFUSES:
            number, line = text.split()
            return int(number), int(line)
    raise CorpusError(f"{program.name}.expect: no 'ERROR LINE' entry")


def gcc_refuses(program: Program) -> bool:
    return GCC_REFUSES in expectation_lines(program)


def check_fault(program: Program, interp: str, timeout: float) -> list[str]:
    number, line = read_expectation(program)
    actual = execute([interp, str(program.source)], program, timeout)
    problems = []
    if actual.timed_out or actual.code < 0:
        problems.append(f"interpreter {describe_exit(actual)}")
    elif actual.code != INTERPRETER_ERROR_EXIT:
        problems.append(f"exit code {actual.code}, an interpreter error gives "
                        f"{INTERPRETER_ERROR_EXIT}")
    reports = [m for m in map(ERROR_LINE.match, actual.stderr.splitlines()) if m]
    if not reports:
        problems.append("no 'FILE(LINE): error N:' line on stderr")
    else:
        got = reports[0]
        where = Path(got["file"].decode("latin-1")).name
        if where != program.source.name:
            problems.append(f"error names file '{where}', expected '{program.source.name}'")
        if (int(got["num"]), int(got["line"])) != (number, line):
            problems.append(f"error {int(got['num'])} at line {int(got['line'])}, "
                            f"expected error {number} at line {line}")
    if problems and actual.stderr:
        problems.append("interpreter stderr:\n" + actual.stderr.decode("latin-1")[:2000])
    return problems


def dialect_problems(source: Path) -> list[str]:
    """A rough check that a program keeps to what the dialect accepts."""
    text = source.read_text()
    problems = []
    code = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    code = re.sub(r"'(\\.|[^'\\\n])*'", "''", code)
    if "//" in re.sub(r"/\*.*?\*/", "", code, flags=re.S):
        problems.append("a // comment")
    code = re.sub(r"/\*.*?\*/", " ", code, flags=re.S)
    for header in re.findall(r"#\s*include\s*<([^>]+)>", code):
        if header not in DIALECT_HEADERS:
            problems.append(f"header <{header}> is not provided")
    if re.search(r"\bsigned\b", code):
        problems.append("the keyword signed")
    defined = set(re.findall(r"#\s*define\s+(\w+)", code))
    # The program's own functions: declared or defined at file level, from the first column.
    defined |= set(re.findall(r"^[A-Za-z_][\w \t*]*?\b(\w+)\s*\(", code, flags=re.M))
    defined |= set(re.findall(r"\(\s*\*\s*(\w+)\s*[\)\[]", code))  # function pointers
    for name in sorted(set(re.findall(r"\b([A-Za-z_]\w*)\s*\(", code))):
        if name not in defined | DIALECT_FUNCTIONS | C_KEYWORDS | {"defined"}:
            problems.append(f"calls {name}, which the dialect does not provide")
    if re.search(r",\s*\}", code):
        problems.append("a trailing comma in an initialiser")
    return problems


def check_corpus_program(program: Program, gcc: str, timeout: float, is_fault: bool) -> list[str]:
    """gcc compiles it (warning-free unless it is a fault; a fault marked so must be refused
    by gcc instead); it keeps to the dialect; its
    runs are repeatable, print something, leave no files behind and satisfy the sanitizers."""
    problems = [f"dialect: {p}" for p in dialect_problems(program.source)]
    if is_fault and gcc_refuses(program):
        read_expectation(program)
        with tempfile.TemporaryDirectory(prefix="corpus-gcc-") as outdir:
            try:
                compile_with_gcc(gcc, program, Path(outdir), werror=False)
            except CorpusError:
                return problems
        return problems + [f"gcc compiles it, though {program.name}.expect says gcc refuses it"]
    with tempfile.TemporaryDirectory(prefix="corpus-gcc-") as outdir:
        try:
            # A fault is meant to be wrong, so gcc may well warn about it.
            binary = compile_with_gcc(gcc, program, Path(outdir), werror=not is_fault)
        except CorpusError as error:
            return problems + [str(error)]
        if is_fault:
            read_expectation(program)
            return problems
        first = execute([str(binary)], program, timeout)
        second = execute([str(binary)], program, timeout)
        sanitized = execute([str(compile_with_gcc(gcc, program, Path(outdir), False,
                                                  SANITIZER_FLAGS))], program, timeout)
    if first.timed_out or first.code < 0:
        problems.append(f"gcc build {describe_exit(first)}")
    if (first.stdout, first.code) != (second.stdout, second.code):
        problems.append("two runs differ")
    if b"runtime error" in sanitized.stderr or b"Sanitizer" in sanitized.stderr:
        problems.append("the sanitizers object:\n" + sanitized.stderr.decode("latin-1")[:1500])
    elif (sanitized.stdout, sanitized.code) != (first.stdout, first.code):
        problems.append("the build with sanitizers behaves differently")
    if first.leftovers:
        problems.append(f"left files behind: {', '.join(first.leftovers)}")
    if not first.stdout:
        problems.append("prints nothing")
    return problems


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="*",
                        help="programs to run (name, number or path); default: all")
    parser.add_argument("--interp", help="the interp_run executable")
    parser.add_argument("--faults", action="store_true",
                        help="take the programs from faults/ and expect interpreter errors")
    parser.add_argument("--check", action="store_true",
                        help="check the corpus itself (gcc -Werror, dialect, repeatable runs, "
                             "sanitizers)")
    parser.add_argument("--gcc", default=os.environ.get("CC_FOR_CORPUS", "gcc"))
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds per run")
    parser.add_argument("--list", action="store_true", help="list the programs and stop")
    options = parser.parse_args(argv)

    folder = FAULTS if options.faults else HERE
    programs = ([find_program(spec, folder) for spec in options.programs]
                or list_programs(folder))
    if options.list:
        print("\n".join(p.name for p in programs))
        return 0
    if not options.check and not options.interp:
        parser.error("--interp is required unless --check or --list is given")
    if options.interp:
        found = shutil.which(options.interp)
        if not found:
            parser.error(f"cannot run the interpreter '{options.interp}'")
        options.interp = os.path.abspath(found)  # the runs happen in other directories

    failed = []
    for program in programs:
        try:
            if options.check:
                problems = check_corpus_program(program, options.gcc, options.timeout,
                                                options.faults)
            elif options.faults:
                problems = check_fault(program, options.interp, options.timeout)
            else:
                problems = compare_program(program, options.interp, options.gcc,
                                           options.timeout)
        except CorpusError as error:
            problems = [f"corpus error: {error}"]
        if problems:
            failed.append(program.name)
            print(f"FAIL {program.name}")
            for problem in problems:
                print("  " + problem.rstrip("\n").replace("\n", "\n  "))
        else:
            print(f"ok   {program.name}")
    print(f"{len(programs) - len(failed)} of {len(programs)} passed"
          + (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
