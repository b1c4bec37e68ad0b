#!/usr/bin/env python3
"""Running programs in veskor: F9 on a hello program (its output on the output screen, the
return prompt, the exit-code box); the command line with "<in.txt >out.txt", out.txt equal
to the output of the same program built by gcc; Ctrl+C ending an endless loop with "program
interrupted"; an error in the program (the box, a beep, the cursor on the failing line);
a program switching a file between reading and writing without a seek, and one pushing a
character back onto a file it has just written (the workbench stays, the error is boxed);
a struct that contains itself refused with the workbench and an unsaved edit intact.
Usage: veskor_run_tmux_test.py <veskor>."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor run")
check = checks.check
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")

SUM = r"""#include <stdio.h>

int main(int argc, char **argv)
{
	int n, total, count;

	total = 0;
	count = 0;
	while (scanf("%d", &n) == 1) {
		total = total + n;
		count++;
		printf("%d: %d (total %d)\n", count, n, total);
	}
	printf("%d numbers, argc %d, last word %s\n", count, argc, argv[argc - 1]);
	return count;
}
"""

ENDLESS = """int main()
{
	long n;

	n = 0;
	while (1)
		n++;
	return 0;
}
"""

FAILING = """int main()
{
	int a, b;

	a = 1;
	b = 0;
	return a / b;
}
"""

SWITCHING = """#include <stdio.h>

int main()
{
	FILE *f = tmpfile();

	ungetc(65, f);
	fputc(66, f);
	rewind(f);
	printf("read back %c\\n", fgetc(f));
	fclose(f);
	return 4;
}
"""

PUSHBACK_AFTER_WRITE = """#include <stdio.h>

int main()
{
	FILE *f = tmpfile();

	fputc(66, f);
	ungetc(65, f);
	fclose(f);
	return 0;
}
"""

SELF_CONTAINING = """struct s { struct s i; } v = { 0 };

int main()
{
	return 0;
}
"""


def box_closes(vt, text):
    vt.keys("Enter")
    return check(vt.wait_gone(text), f"the box {text!r} closes:\n" + vt.dump())


def exit_code_box(vt, code):
    text = f"Program terminated: code {code}"
    check(vt.wait_for(text), f"the exit-code box {text!r}:\n" + vt.dump())
    check(vt.shows("Veskor 4.1:"), "the workbench is back behind the box")
    box_closes(vt, text)


def hello(vt):
    vt.write("hello.c", open(os.path.join(EXAMPLES, "hello.c")).read())
    vt.start("hello.c")
    vt.keys("F9")
    check(vt.wait_for("Press any key to return to Veskor..."), "the return prompt:\n" + vt.dump())
    rows = [vt.row(y).rstrip() for y in range(0, 9)]
    expected = ["", "Hello from Veskor!", "1 squared is 1", "2 squared is 4", "3 squared is 9",
                "4 squared is 16", "5 squared is 25", "", "Press any key to return to Veskor..."]
    check(rows == expected, f"the output screen: {rows}")
    check(not vt.shows("Veskor 4.1:"), "only the output screen is up")
    vt.keys("Space")
    exit_code_box(vt, 0)
    vt.keys("M-v", "o")  # View, Output screen: the program's output is kept, the prompt blanked
    check(vt.wait_for(lambda: vt.row(6).rstrip() == "5 squared is 25"), "the output screen kept:\n" + vt.dump())
    check(vt.row(8).strip() == "", f"the prompt was blanked: {vt.row(8)!r}")
    vt.keys("Space")
    check(vt.wait_for("Veskor 4.1: hello.c"), "the workbench comes back")


def redirection(vt):
    gcc = shutil.which("gcc")
    if not check(gcc is not None, "gcc is there"):
        return
    vt.write("sum.c", SUM)
    vt.write("in.txt", "3 14\n15\n-92 65\n")
    vt.start("sum.c")
    vt.keys("M-o", "c")
    check(vt.wait_for("Command line:"), "the Command line box:\n" + vt.dump())
    vt.type("alpha <in.txt >out.txt\n")
    check(vt.wait_gone("Command line:"), "the box closes")
    vt.keys("F9")
    check(vt.wait_for("Press any key to return to Veskor..."), "the prompt:\n" + vt.dump())
    check(not vt.shows("total"), "the program's output went to the file, not the screen")
    vt.keys("Space")
    exit_code_box(vt, 5)
    with tempfile.TemporaryDirectory(prefix="veskor-gcc-") as d:
        source, program = os.path.join(d, "sum.c"), os.path.join(d, "sum")
        with open(source, "w") as f:
            f.write(SUM)
        subprocess.run([gcc, "-std=c89", "-w", "-o", program, source], check=True)
        with open(vt.path("in.txt"), "rb") as inp:
            built = subprocess.run([program, "alpha"], stdin=inp, capture_output=True)
    check(built.returncode == 5, f"gcc's build ends with 5: {built.returncode}")
    check(vt.read("out.txt") == built.stdout, f"out.txt {vt.read('out.txt')!r} equals gcc's {built.stdout!r}")

    # An input file that is not there: the run does not start, out.txt stays as it is.
    before = vt.read("out.txt")
    vt.keys("M-o", "c")
    check(vt.wait_for("Command line:"), "the Command line box again")
    vt.keys("C-y")  # the field's text goes
    vt.type("<missing.txt >out.txt\n")
    vt.keys("F9")
    check(vt.wait_for("stdin redirection file error"), "error 72 in its box:\n" + vt.dump())
    box_closes(vt, "stdin redirection file error")
    check(vt.read("out.txt") == before, "the output file was not touched")


def interrupted(vt):
    vt.write("endless.c", ENDLESS)
    vt.start("endless.c")
    vt.keys("C-c")  # in the workbench the break key does nothing
    check(not vt.shows("program interrupted") and vt.shows("Veskor 4.1: endless.c"), "Ctrl+C while editing")
    vt.keys("F9")
    check(vt.wait_gone("Veskor 4.1:"), "the output screen is up while the loop runs")
    vt.keys("C-c")
    check(vt.wait_for("program interrupted"), "the break box:\n" + vt.dump())
    check(vt.shows("Veskor 4.1: endless.c"), "the workbench is back")
    box_closes(vt, "program interrupted")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   6  Column:  1")
                      or vt.status_line().endswith("Line:   7  Column:  1")),
          f"the cursor on the loop: {vt.status_line()!r}")
    vt.keys("M-r", "p")  # Run, Stop
    exit_code_box(vt, 0)


def failing(vt):
    vt.write("failing.c", FAILING)
    vt.start("failing.c")
    bell = os.path.join(vt.root, "bell")
    vt.tmux("set-option", "-g", "monitor-bell", "on")
    vt.tmux("set-hook", "-g", "alert-bell", f"run-shell 'touch {bell}'")
    vt.keys("F9")
    check(vt.wait_for("divide by 0"), "the error box:\n" + vt.dump())
    check(vt.shows(" Error "), "titled Error")
    check(not vt.shows("Press any key"), "no return prompt after an error")
    check(vt.wait_for(lambda: os.path.exists(bell), timeout=15), "a beep")
    box_closes(vt, "divide by 0")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   7  Column:  1")),
          f"the cursor on the failing line: {vt.status_line()!r}")


def stream_misuse(vt):
    vt.write("switch.c", SWITCHING)
    vt.start("switch.c")
    vt.keys("F9")
    check(vt.wait_for("Press any key to return to Veskor..."), "the return prompt:\n" + vt.dump())
    check(vt.shows("read back B"), "the write after the pushback is kept:\n" + vt.dump())
    vt.keys("Space")
    exit_code_box(vt, 4)
    vt.write("pushback.c", PUSHBACK_AFTER_WRITE)
    vt.start("pushback.c")
    vt.keys("F9")
    check(vt.wait_for("invalid memory access"), "the error box:\n" + vt.dump())
    check(vt.shows("Veskor 4.1: pushback.c"), "the workbench is still there")
    box_closes(vt, "invalid memory access")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   8  Column:  1")),
          f"the cursor on the pushback: {vt.status_line()!r}")


def self_containing(vt):
    # A struct that contains itself is refused as the program is read: the workbench and
    # the edit not yet saved survive it.
    vt.write("itself.c", SELF_CONTAINING)
    vt.start("itself.c")
    vt.keys("C-End")
    vt.type("/* edited */")
    check(vt.wait_for("/* edited */"), "the edit shows:\n" + vt.dump())
    vt.keys("F9")
    check(vt.wait_for("declaration error"), "the error box:\n" + vt.dump())
    check(vt.exit_status(timeout=1) is None, "veskor is still running")
    box_closes(vt, "declaration error")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   1  Column:  1")),
          f"the cursor on the struct: {vt.status_line()!r}")
    check(vt.shows("/* edited */") and vt.shows("Veskor 4.1: itself.c"),
          "the unsaved edit is still in the editor:\n" + vt.dump())


with VeskorTerminal(sys.argv[1]) as vt:
    for scenario in (hello, redirection, interrupted, failing, stream_misuse, self_containing):
        print("--", scenario.__name__, flush=True)
        scenario(vt)
        errors = vt.stderr()
        check("Sanitizer" not in errors and "runtime error" not in errors, f"{scenario.__name__}: no fault reported\n{errors}")
sys.exit(checks.report())
