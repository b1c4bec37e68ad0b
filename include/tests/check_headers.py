#!/usr/bin/env python3
"""Checks the C headers of interpreted programs with gcc and against the library table.

gcc's int is 32 bits wide, so these checks cover syntax, prototypes, the set of names and
the values that do not depend on that width; sizes are the interpreter's own business.
"""

import argparse
import filecmp
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
HEADERS = ["conio.h", "ctype.h", "dir.h", "errno.h", "limits.h", "math.h", "setjmp.h",
           "stddef.h", "stdio.h", "stdlib.h", "string.h", "time.h"]

# The 77 functions an interpreted program may call, as the interpreter's name table has them.
LIBRARY_NAMES = set("""
    _Errno _filename _lineno abs acos asctime asin atan atan2 atof atoi atol ceil clrscr cos
    cosh cprintf cursor exit exp fabs fclose fflush fgetc fgets findfirst findnext floor fopen
    fprintf fputc fputs fread free fscanf fseek ftell fwrite getch getchar gets gmtime
    localtime log log10 longjmp malloc mktime pow printf putch putchar puts remove rename
    rewind scanf setjmp sin sinh sprintf sqrt sscanf strcat strcmp strcpy strlen strncat
    strncmp strncpy system tan tanh time tmpfile tmpnam ungetc""".split())

# Where a C programmer looks for each of them.
HEADER_FUNCTIONS = {
    "stdio.h": """fopen fclose fflush tmpfile tmpnam remove rename fgetc fputc ungetc fgets
                  fputs fread fwrite ftell fseek rewind getchar putchar gets puts printf
                  fprintf sprintf scanf fscanf sscanf _lineno _filename""",
    "stdlib.h": "exit system malloc free atof atoi atol abs",
    "string.h": "strcpy strncpy strcat strncat strcmp strncmp strlen",
    "math.h": """acos asin atan atan2 cos sin tan cosh sinh tanh exp log log10 pow sqrt ceil
                 floor fabs""",
    "time.h": "time gmtime localtime mktime asctime",
    "setjmp.h": "setjmp longjmp",
    "conio.h": "getch putch cprintf clrscr cursor",
    "dir.h": "findfirst findnext",
    "errno.h": "_Errno",
}

STRICT = ["-std=c89", "-pedantic-errors", "-Wall", "-Wextra", "-Werror", "-fno-builtin"]
# Words of C that the dialect does not have, and the compilers' own extensions.
FOREIGN_WORDS = {"signed", "inline", "restrict", "_Bool", "_Complex", "_Imaginary", "asm",
                 "typeof", "__attribute__", "__extension__", "__inline", "__restrict"}
# The preprocessor's directives; the headers keep to guards and definitions.
HEADER_DIRECTIVES = {"ifndef", "define", "endif"}


class Failure(Exception):
    pass


def gcc_run(gcc, args, cwd):
    done = subprocess.run([gcc, *args], capture_output=True, text=True, cwd=cwd)
    if done.returncode != 0:
        raise Failure(f"gcc {' '.join(args)}\n{done.stderr}")
    return done


def syntax(options, work):
    """Every header alone, twice in a row (guards) and all together, then a program using
    everything they declare, all without the host's headers and with warnings as errors."""
    cases = {f"alone_{h}": [h] for h in HEADERS}
    cases.update({f"twice_{h}": [h, h] for h in HEADERS})
    cases["all"] = HEADERS
    cases["all_reversed"] = list(reversed(HEADERS)) + HEADERS
    problems = []
    for name, headers in cases.items():
        source = work / (name.replace(".", "_") + ".c")
        source.write_text("".join(f"#include <{h}>\n" for h in headers)
                          + "int main(void)\n{\n    return 0;\n}\n")
        try:
            gcc_run(options.gcc, ["-fsyntax-only", *STRICT, "-nostdinc", "-I", options.include,
                                  str(source)], work)
        except Failure as error:
            problems.append(f"{name}: {error}")
    try:
        gcc_run(options.gcc, ["-fsyntax-only", *STRICT, "-nostdinc", "-I", options.include,
                              str(HERE / "usage.c")], work)
    except Failure as error:
        problems.append(f"usage.c: {error}")
    return problems


def declared_functions(options, work):
    """(name, header, kind) of every function declared by the headers, read from gcc's
    record of the declarations it saw."""
    source = work / "all.c"
    source.write_text("".join(f"#include <{h}>\n" for h in HEADERS))
    record = work / "declarations.txt"
    gcc_run(options.gcc, ["-fsyntax-only", "-std=c89", "-fno-builtin", "-nostdinc", "-I",
                          options.include, "-aux-info", str(record), str(source)], work)
    found = []
    line_form = re.compile(r"^/\* (?P<file>[^:]+):\d+:(?P<kind>\w+) \*/ (?P<decl>.*)$")
    for line in record.read_text().splitlines():
        match = line_form.match(line)
        if not match:
            continue
        name = re.search(r"(\w+) \(", match["decl"])
        found.append((name[1] if name else match["decl"], Path(match["file"]).name,
                      match["kind"]))
    return found


def functions(options, work):
    problems = []
    expected = {}
    for header, names in HEADER_FUNCTIONS.items():
        for name in names.split():
            if name in expected:
                problems.append(f"test table: {name} listed under {expected[name]} and {header}")
            expected[name] = header
    if set(expected) != LIBRARY_NAMES or len(LIBRARY_NAMES) != 77:
        problems.append("test table: the header table does not hold the 77 library names")
    declared = {}
    for name, header, kind in declared_functions(options, work):
        if kind != "NC":
            problems.append(f"{header}: {name} is not a prototype declaration ({kind})")
        if name in declared:
            problems.append(f"{name} declared in {declared[name]} and again in {header}")
        declared[name] = header
    for name in sorted(set(declared) - LIBRARY_NAMES):
        problems.append(f"{declared[name]}: declares {name}, which is not a library function")
    for name in sorted(LIBRARY_NAMES - set(declared)):
        problems.append(f"{name} is declared by no header (expected in {expected.get(name)})")
    for name in sorted(set(declared) & set(expected)):
        if declared[name] != expected[name]:
            problems.append(f"{name} is declared in {declared[name]}, expected in "
                            f"{expected[name]}")
    return problems


def strip_comments_and_literals(text):
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m[0]), text, flags=re.S)


def constant_problems(code):
    """Integer constants beyond 16 bits must say their type: without a suffix the dialect
    would make them long where the header means unsigned, or the reverse."""
    problems = []
    for match in re.finditer(r"\b(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)\b(?!\.)", code):
        digits, suffix = match[1], match[2]
        value = int(digits, 16) if digits[:2].lower() == "0x" else int(digits)
        if value > 32767 and not suffix:
            problems.append(f"constant {digits} beyond 16 bits without a suffix")
    return problems


def dialect_problems(header, text):
    problems = []
    lines = text.splitlines()
    if not re.fullmatch(r"/\* .+ \*/", lines[0] if lines else ""):
        problems.append("does not open with a one-line comment saying what it is for")
    code = strip_comments_and_literals(text)
    if "//" in code:
        problems.append("a // comment")
    words = set(re.findall(r"\b[A-Za-z_]\w*\b", code))
    for word in sorted(words & FOREIGN_WORDS):
        problems.append(f"the word {word}, which the dialect does not have")
    if re.search(r"\blong\s+long\b", code):
        problems.append("long long")
    if re.search(r"\bdefined\b", code):
        problems.append("defined, which the guards do not need")
    for body in re.findall(r"\b(?:struct|union)\s+\w*\s*\{([^}]*)\}", code):
        if ":" in body:
            problems.append("a bit-field")
    if re.search(r",\s*\}", code):
        problems.append("a trailing comma in an initialiser")
    if re.search(r'""\s*""', code):
        problems.append("string literals joined by adjacency")
    directives = re.findall(r"^\s*#\s*(\w+)(.*)$", code, flags=re.M)
    for name, rest in directives:
        if name not in HEADER_DIRECTIVES:
            problems.append(f"the directive #{name}")
        parameters = re.match(r"\s+\w+\(([^)]*)\)", rest) if name == "define" else None
        if parameters and len(parameters[1].split(",")) > 10:
            problems.append("a macro with more than 10 parameters")
        if rest.rstrip().endswith("\\"):
            problems.append("a continued directive line")
    guard = "_" + header.upper().replace(".", "_")
    if (len(directives) < 3 or directives[0] != ("ifndef", " " + guard)
            or directives[1] != ("define", " " + guard) or directives[-1][0] != "endif"):
        problems.append(f"not guarded as a whole by #ifndef {guard} ... #endif")
    problems += constant_problems(code)
    return [f"{header}: {p}" for p in problems]


def dialect(options, work):
    include = Path(options.include)
    present = sorted(p.name for p in include.glob("*.h"))
    problems = [f"{name}: a header the build does not install"
                for name in present if name not in HEADERS]
    for header in HEADERS:
        path = include / header
        if not path.exists():
            problems.append(f"{header}: missing")
            continue
        problems += dialect_problems(header, path.read_text())
    return problems


def reference(options, work):
    """The probe program built with our headers and with the host's must print the same:
    character classes and case, error numbers, limits, HUGE_VAL and struct tm's order. The
    sanitizers see that the class table is never read outside its bounds."""
    outputs = {}
    for label, flags in (("ours", ["-nostdinc", "-I", options.include]), ("host", [])):
        binary = work / f"probe-{label}"
        gcc_run(options.gcc, ["-std=c89", "-pedantic", "-Wall", "-Wno-overflow", "-fno-builtin",
                              "-g", "-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                              *flags, "-o", str(binary), str(HERE / "probe.c"), "-lm"], work)
        done = subprocess.run([str(binary)], capture_output=True, text=True, cwd=work,
                              env={"TZ": "UTC0", "LC_ALL": "C"}, timeout=30)
        if done.returncode != 0 or done.stderr:
            return [f"probe built with the {label} headers failed ({done.returncode}):\n"
                    f"{done.stderr[:2000]}"]
        outputs[label] = done.stdout.splitlines()
    problems = []
    for ours, host in zip(outputs["ours"], outputs["host"]):
        if ours != host:
            problems.append(f"ours: {ours}\n  host: {host}")
    if len(outputs["ours"]) != len(outputs["host"]):
        problems.append("the two probes print different numbers of lines")
    return problems[:40]


def not_c(program):
    """A fault whose expectation says gcc refuses it: no headers can make it compile."""
    expect = program.with_suffix(".expect")
    return expect.exists() and "gcc refuses" in (
        line.strip() for line in expect.read_text().splitlines())


def corpus(options, work):
    """The C program corpus, written for this dialect and run under gcc with the host's
    headers, must compile as it is with ours."""
    folder = Path(options.corpus)
    programs = sorted(folder.glob("[0-9][0-9][0-9]_*.c")) + sorted(
        p for p in folder.glob("faults/[0-9][0-9][0-9]_*.c") if not not_c(p))
    if not programs:
        return [f"no programs in {folder}"]
    problems = []
    for program in programs:
        try:
            gcc_run(options.gcc, ["-fsyntax-only", "-std=c89", "-pedantic", "-Wall",
                                  "-Wno-unused", "-fno-builtin", "-nostdinc", "-I",
                                  options.include, str(program)], work)
        except Failure as error:
            problems.append(f"{program.name}: {error}")
    return problems


def copied(options, work):
    copies = Path(options.copies)
    problems = []
    for header in options.names:
        copy = copies / header
        if not copy.exists():
            problems.append(f"{header}: not beside the executables in {copies}")
        elif not filecmp.cmp(copy, Path(options.include) / header, shallow=False):
            problems.append(f"{header}: the copy in {copies} differs from the source")
    if sorted(options.names) != sorted(HEADERS):
        problems.append(f"the build installs {sorted(options.names)}, expected {HEADERS}")
    return problems


CHECKS = {"syntax": syntax, "functions": functions, "dialect": dialect,
          "reference": reference, "corpus": corpus, "copied": copied}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--names", nargs="+", default=[],
                        help="for copied: the headers the build installs")
    parser.add_argument("--gcc", default="gcc")
    parser.add_argument("--include", default=str(HERE.parent))
    parser.add_argument("--copies", help="for copied: the directory of the executables")
    parser.add_argument("--corpus", help="for corpus: the folder of the C program corpus")
    options = parser.parse_args(argv)
    # The compilers run in a scratch directory.
    options.include = str(Path(options.include).resolve())
    if options.corpus:
        options.corpus = str(Path(options.corpus).resolve())
    with tempfile.TemporaryDirectory(prefix="headers-") as work:
        try:
            problems = CHECKS[options.check](options, Path(work))
        except Failure as error:
            problems = [str(error)]
    for problem in problems:
        print("FAIL " + problem.rstrip().replace("\n", "\n  "))
    print(f"{options.check}: {'ok' if not problems else f'{len(problems)} problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
