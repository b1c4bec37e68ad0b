#!/usr/bin/env python3
"""The interpreted program's console in a real terminal: before any run the output screen is
blank with the cursor at the top left; a program reads two numbers with scanf typed at the
keyboard (the echo seen, Backspace erasing, the sum printed); View, Output screen shows that
run's output until a key; a second run continues on the next line under the first one's
output; Ctrl+C while scanf waits ends the read ("^C" echoed) and breaks the program. Usage: veskor_console_tmux_test.py <veskor>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor console")
check = checks.check

SUM = """#include <stdio.h>
int main()
{
    int a, b;
    printf("Two numbers: ");
    scanf("%d %d", &a, &b);
    printf("Sum: %d\\n", a + b);
    return 0;
}
"""
PROMPT = "Press any key to return to Veskor..."


def top(vt, n):
    return [r.rstrip() for r in vt.screen()[:n]]


def cursor(vt):
    x, y = vt.tmux("display-message", "-p", "-t", vt.session, "#{cursor_x} #{cursor_y}").split()
    return int(x), int(y)


def workbench_back(vt, what):
    check(vt.wait_for(lambda: vt.row(0).strip() == "Veskor 4.1: sum.c"), f"{what}: the workbench is back:\n" + vt.dump())


def end_run(vt, what):
    """Press any key, then the exit code box, then back to the editor."""
    vt.keys("x")
    check(vt.wait_for("Program terminated: code 0"), f"{what}: the exit code box:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Program terminated"), f"{what}: the box closes")
    workbench_back(vt, what)


def view_output(vt):
    vt.keys("M-v")
    check(vt.wait_for("Output screen"), "the View menu:\n" + vt.dump())
    vt.keys("o")


with VeskorTerminal(sys.argv[1]) as vt:
    vt.write("sum.c", SUM)
    check(vt.start("sum.c"), "veskor starts with sum.c")
    workbench_back(vt, "start")

    # Before any run the output screen is the blank screen veskor started on.
    view_output(vt)
    check(vt.wait_for(lambda: all(r.strip() == "" for r in vt.screen())), "View before a run: a blank screen:\n" + vt.dump())
    check(cursor(vt) == (0, 0), f"View before a run: the cursor at the top left, not {cursor(vt)}")
    vt.keys("q")
    workbench_back(vt, "after View")

    # The first run: the prompt, the typed numbers echoed with an erased digit, the sum.
    vt.keys("F9")
    check(vt.wait_for(lambda: top(vt, 2) == ["", "Two numbers:"]), "the program's prompt on the output screen:\n" + vt.dump())
    check(cursor(vt) == (13, 1), f"the cursor after the prompt: {cursor(vt)}")
    vt.type("12 3")
    vt.keys("BSpace")
    vt.type("4")
    check(vt.wait_for(lambda: vt.row(1).rstrip() == "Two numbers: 12 4"), "the echo with the 3 erased:\n" + vt.dump())
    vt.type("\n")
    first = ["", "Two numbers: 12 4", "Sum: 16", "", PROMPT]
    check(vt.wait_for(lambda: top(vt, 5) == first), "the sum and the prompt:\n" + vt.dump())
    end_run(vt, "the first run")

    # View, Output screen: the run's output (its prompt blanked) until a key.
    view_output(vt)
    shown = ["", "Two numbers: 12 4", "Sum: 16", "", ""]
    check(vt.wait_for(lambda: top(vt, 5) == shown and all(r.strip() == "" for r in vt.screen()[5:])),
          "View shows the first run's output alone:\n" + vt.dump())
    check(cursor(vt) == (36, 4), f"View: the cursor where the run left it, not {cursor(vt)}")
    vt.keys("q")
    workbench_back(vt, "after the second View")
    check(vt.row(3).startswith("║#include <stdio.h>"), "the editor's text is back:\n" + vt.dump())

    # The second run starts on the line after the first one's output.
    vt.keys("F9")
    check(vt.wait_for(lambda: vt.row(5).rstrip() == "Two numbers:"), "the second run on the next line:\n" + vt.dump())
    vt.type("5 6\n")
    second = ["", "Two numbers: 12 4", "Sum: 16", "", "", "Two numbers: 5 6", "Sum: 11", "", PROMPT]
    check(vt.wait_for(lambda: top(vt, 9) == second), "both runs on the output screen:\n" + vt.dump())
    end_run(vt, "the second run")

    # Ctrl+C in the middle of the typed line: echoed, and the program is broken off.
    vt.keys("F9")
    check(vt.wait_for(lambda: vt.row(9).rstrip() == "Two numbers:"), "the third run:\n" + vt.dump())
    vt.type("7")
    vt.keys("C-c")
    check(vt.wait_for("program interrupted"), "the break stops the program:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("program interrupted"), "the break's box closes")
    view_output(vt)
    check(vt.wait_for(lambda: vt.row(9).rstrip() == "Two numbers: 7^C" and vt.row(10).strip() == ""),
          "the break echoed on the output screen:\n" + vt.dump())
    vt.keys("q")
    workbench_back(vt, "after the break")

sys.exit(checks.report())
