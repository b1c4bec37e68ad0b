#!/usr/bin/env python3
"""Debugging in veskor: F7 stepping line by line through a loop with the current line marked
(its colours read from the cells), F8 over a call, an edit while paused refused with "Source
changed, must restart" and the run started anew, a breakpoint that moves with the lines
inserted above it and stops the run there, breakpoint and current-line colours kept with the
cursor on the line, and Ctrl+C ending a step over of a call that never
returns. Usage: veskor_step_tmux_test.py <veskor>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor step")
check = checks.check
HERE = os.path.dirname(os.path.abspath(__file__))
HELLO = open(os.path.join(HERE, "..", "..", "examples", "hello.c")).read()
FIRST_ROW = 3  # the screen row of the editor's first line
SQUARE, MAIN, PRINT_HELLO, LOOP, LOOP_BODY = 6, 9, 13, 14, 15  # lines of hello.c


def line_colours(vt, line):
    """(fg, bg) of the first text cell of an editor line in view."""
    cell = vt.cells()[FIRST_ROW + line - 1][1]
    return cell[1], cell[2]


def at_line(vt, line):
    return vt.wait_for(lambda: vt.status_line().endswith(f"Line: {line:3d}  Column:  1")
                       and vt.shows("Veskor 4.1: hello.c"))


def step(vt, key, line, what):
    vt.keys(key)
    return check(at_line(vt, line), f"{what}: paused on line {line}, status {vt.status_line()!r}\n" + vt.dump())


def stop(vt):
    vt.keys("M-r", "p")
    check(vt.wait_for("Program terminated: code 0"), "Stop: the exit code 0:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Program terminated"), "the box closes")


def stepping(vt):
    vt.write("hello.c", HELLO)
    vt.start("hello.c")
    plain = line_colours(vt, MAIN)
    step(vt, "F7", MAIN, "the first step")
    current = line_colours(vt, MAIN)
    check(current != plain, f"the current line is marked: {current} against {plain}")
    # Into square() with F7 and out again; then F8 runs its call without a stop.
    previous = MAIN
    for line in (PRINT_HELLO, LOOP, LOOP_BODY, SQUARE - 2, SQUARE, LOOP, LOOP_BODY):
        if not step(vt, "F7", line, "F7"):
            return
        check(line_colours(vt, line) == current, f"line {line} marked: {line_colours(vt, line)}")
        check(line_colours(vt, previous) == plain, f"line {previous} unmarked: {line_colours(vt, previous)}")
        previous = line
    step(vt, "F8", LOOP, "F8 over the calls of the line")
    step(vt, "F8", LOOP_BODY, "F8")
    step(vt, "F8", LOOP, "F8 over the calls of the line again")
    stop(vt)
    check(line_colours(vt, LOOP) == plain, "Stop takes the mark away")


def edited_while_paused(vt):
    vt.write("hello.c", HELLO)
    vt.start("hello.c")
    step(vt, "F7", MAIN, "the first step")
    step(vt, "F7", PRINT_HELLO, "F7")
    vt.type('    printf("Edited\\n");\n')  # a new line above the paused one
    vt.keys("F9")
    check(vt.wait_for("Source changed, must restart"), "the refusal:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_for("Press any key to return to Veskor..."), "the run started anew:\n" + vt.dump())
    rows = [vt.row(y).rstrip() for y in range(25)]
    at = rows.index("Edited") if "Edited" in rows else -1
    check(at >= 0 and rows[at + 1] == "Hello from Veskor!" and rows[at + 6] == "5 squared is 25",
          f"the new text ran from its start: {rows}")
    vt.keys("Space")
    check(vt.wait_for("Program terminated: code 0"), "its exit code")
    vt.keys("Enter")


def moved_breakpoint(vt):
    vt.write("hello.c", HELLO)
    vt.start("hello.c")
    plain = line_colours(vt, LOOP_BODY)
    vt.keys("C-Home", *["Down"] * (LOOP_BODY - 1), "F2")
    check(vt.wait_for(lambda: line_colours(vt, LOOP_BODY) != plain), "F2 marks the breakpoint line")
    breakpoint = line_colours(vt, LOOP_BODY)
    vt.keys("C-Home", *["Down"] * (PRINT_HELLO - 1), "Home", "Enter", "Enter")
    moved = LOOP_BODY + 2
    check(vt.wait_for(lambda: line_colours(vt, moved) == breakpoint and line_colours(vt, LOOP_BODY) == plain),
          f"the breakpoint moved down with its line: {line_colours(vt, moved)} {line_colours(vt, LOOP_BODY)}")
    vt.keys("F9")
    check(vt.wait_for("Breakpoint"), "the run stops with the box:\n" + vt.dump())
    vt.keys("Enter")
    check(at_line(vt, moved), f"stopped on the moved line: {vt.status_line()!r}")
    fg, bg = line_colours(vt, moved)
    check(fg == breakpoint[0] and bg != breakpoint[1], f"a breakpoint that is the current line: {(fg, bg)}")
    vt.keys("F9")  # the next pass of the loop stops there again
    check(vt.wait_for("Breakpoint"), "the next pass stops again")
    vt.keys("Enter")
    stop(vt)


def cursor_on_marked_lines(vt):
    """The cursor moving onto a breakpoint line or the current line leaves its colours."""
    vt.write("hello.c", HELLO)
    vt.start("hello.c")
    plain = line_colours(vt, LOOP_BODY)
    vt.keys("C-Home", *["Down"] * (LOOP_BODY - 1), "F2")
    check(vt.wait_for(lambda: line_colours(vt, LOOP_BODY) != plain), "F2 marks the breakpoint line")
    breakpoint = line_colours(vt, LOOP_BODY)
    for keys in (("Down", "Up"), ("Right",), ("PgUp",), ("PgDn",), ("C-Home", *["Down"] * (LOOP_BODY - 1))):
        vt.keys(*keys)
        check(line_colours(vt, LOOP_BODY) == breakpoint,
              f"after {' '.join(keys)} the breakpoint line keeps its colours: {line_colours(vt, LOOP_BODY)}")
    vt.keys("F2")
    check(vt.wait_for(lambda: line_colours(vt, LOOP_BODY) == plain), "F2 again takes the breakpoint away")
    step(vt, "F7", MAIN, "the first step")
    current = line_colours(vt, MAIN)
    check(current != plain, f"the current line is marked: {current}")
    for keys in (("Right",), ("Down", "Up"), ("End",)):
        vt.keys(*keys)
        check(line_colours(vt, MAIN) == current,
              f"after {' '.join(keys)} the current line keeps its colours: {line_colours(vt, MAIN)}")
    stop(vt)


SPIN = """int spin()
{
	int i;

	i = 0;
	while (1) i = i + 1;
	return i;
}

int main()
{
	spin();
	return 0;
}
"""


def interrupted_step_over(vt):
    """F8 over a call that never returns: Ctrl+C pauses the program inside it."""
    vt.write("spin.c", SPIN)
    vt.start("spin.c")
    for key, line in (("F7", 10), ("F7", 12)):
        vt.keys(key)
        check(vt.wait_for(lambda: vt.status_line().endswith(f"Line: {line:3d}  Column:  1")),
              f"{key}: paused on line {line}: {vt.status_line()!r}")
    vt.keys("F8")
    vt.keys("C-c")
    check(vt.wait_for("program interrupted"), "the break box:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   6  Column:  1")),
          f"paused in the loop of spin: {vt.status_line()!r}")
    stop(vt)


with VeskorTerminal(sys.argv[1]) as vt:
    for scenario in (stepping, edited_while_paused, moved_breakpoint, cursor_on_marked_lines, interrupted_step_over):
        print("--", scenario.__name__, flush=True)
        scenario(vt)
        errors = vt.stderr()
        check("Sanitizer" not in errors and "runtime error" not in errors, f"{scenario.__name__}: no fault reported\n{errors}")
sys.exit(checks.report())
