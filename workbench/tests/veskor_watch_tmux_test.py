#!/usr/bin/env python3
"""The watch window and the Examine dialog in veskor: watches of every kind of value, added
before a run, show their text and " ??", then each its exact line at a breakpoint (the last
ones scrolled into view in the window), and F6 hides and shows them; Examine reports an
unknown name in the error box and stays, shows a variable, assigns it a new value, and the
watch window and the rest of the run show that value. Usage:
veskor_watch_tmux_test.py <veskor>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor watch")
check = checks.check

PROGRAM = """#include <stdio.h>
#include <string.h>
struct pt { int x; int y; };
int twice(int a) { return a * 2; }
int main() {
    int i = 5; unsigned char uc = 200; long l = 70000; double d = 2.5;
    int a[3]; char s[10]; int *p; int *np; struct pt pt; int (*fp)();
    a[0] = 1; a[1] = 2; a[2] = 3; strcpy(s, "hello");
    p = &i; np = 0; pt.x = 3; pt.y = 4; fp = twice;
    i = i + 1;
    printf("i=%d l=%ld\\n", i, l);
    return 0;
}
"""
PAUSE_LINE = 10  # i = i + 1;

WATCHES = [("i", "int i=5"), ("uc", "unsigned char uc=200 (0xc8)"), ("l", "long l=70000"), ("d", "float d=2.5"),
           ("a", "int a[3]=1,2,3"), ("s", 'char s[10]="hello"'), ("p", "int *p->5"), ("np", "int *np=NULL"),
           ("pt", "struct pt pt"), ("fp", "int (*fp)()")]
ROWS = 5  # the watch window's rows once it holds five lines or more


def watch_lines(vt):
    """The lines in view in the watch window, without its frame."""
    screen = vt.screen()
    for y, row in enumerate(screen):
        if "Watch Variables" in row:
            lines = []
            for inner in screen[y + 1:]:
                if inner.startswith("└") or inner.startswith("╚"):
                    break
                lines.append(inner[1:-1].rstrip())
            return lines
    return None


def add_watch(vt, text):
    vt.keys("M-w")
    check(vt.wait_for("Watch variable:"), f"the add box for {text}:\n" + vt.dump())
    vt.type(text + "\n")
    vt.wait_gone("Watch variable:")


def run_to_pause(vt):
    for _ in range(PAUSE_LINE - 1):
        vt.keys("Down", pause=0.05)
    check(vt.wait_for(lambda: f"Line:  {PAUSE_LINE:2d}" in vt.status_line()), "the cursor on the pause line")
    vt.keys("F2", "F9")
    check(vt.wait_for("Breakpoint"), "the run stops at the breakpoint:\n" + vt.dump())
    vt.keys("Enter")
    vt.wait_gone("Breakpoint")


def every_kind(vt):
    vt.write("watch.c", PROGRAM)
    check(vt.start("watch.c"), "veskor starts with watch.c")
    for text, _ in WATCHES:
        add_watch(vt, text)
    before = [text + " ??" for text, _ in WATCHES[:ROWS]]
    check(vt.wait_for(lambda: watch_lines(vt) == before),
          f"before the run each watch is its text and ??: {watch_lines(vt)}")

    run_to_pause(vt)
    first = [line for _, line in WATCHES[:ROWS]]
    check(vt.wait_for(lambda: watch_lines(vt) == first), f"the first lines at the pause: {watch_lines(vt)}")
    # Into the watch window, and to its end: the last lines come into view.
    vt.keys("M-F6", "End")
    last = [line for _, line in WATCHES[-ROWS:]]
    check(vt.wait_for(lambda: watch_lines(vt) == last), f"the last lines at the pause: {watch_lines(vt)}")
    # F6 hides the window and gives the editor its rows back; F6 again shows the same lines.
    vt.keys("F6")
    check(vt.wait_for(lambda: watch_lines(vt) is None), "F6 hides the watch window:\n" + vt.dump())
    check(vt.wait_for(lambda: vt.row(vt.rows - 2).startswith(("└◄", "╚◄"))),
          "the editor reaches down to the status bar again:\n" + vt.dump())
    vt.keys("F6")
    check(vt.wait_for(lambda: watch_lines(vt) == last), f"F6 shows the lines again: {watch_lines(vt)}")
    vt.keys("F9")
    check(vt.wait_for("i=6 l=70000"), "the run goes on to its end:\n" + vt.dump())
    check(vt.wait_for("Press any key to return to Veskor..."), "the return prompt")
    vt.keys("Enter")
    check(vt.wait_for("Program terminated: code 0"), "the exit code:\n" + vt.dump())
    vt.keys("Enter")


def examine(vt):
    vt.write("watch.c", PROGRAM)
    check(vt.start("watch.c"), "veskor starts again with watch.c")
    add_watch(vt, "i")
    run_to_pause(vt)
    check(vt.wait_for(lambda: watch_lines(vt) == ["int i=5", ""]), f"the watch at the pause: {watch_lines(vt)}")
    vt.keys("M-v")
    check(vt.wait_for("Examine..."), "the View menu offers Examine at a pause:\n" + vt.dump())
    vt.keys("e")
    check(vt.wait_for("Data item:"), "the Examine dialog:\n" + vt.dump())
    # A name the program does not know: the error box, and the dialog stays for another try.
    vt.type("nosuch\n")
    check(vt.wait_for("unknown identifier"), "the error box:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("unknown identifier") and vt.shows("Data item: nosuch"), "the dialog stays:\n" + vt.dump())
    for _ in "nosuch":
        vt.keys("BSpace")
    vt.type("i\n")
    check(vt.wait_for("Value:     int i=5"), "the item's value line:\n" + vt.dump())
    vt.type("42\n")
    check(vt.wait_gone("Data item:"), "a second OK assigns and closes the dialog")
    check(vt.wait_for(lambda: watch_lines(vt) == ["int i=42", ""]), f"the watch shows the new value: {watch_lines(vt)}")
    vt.keys("F9")
    check(vt.wait_for("i=43 l=70000"), "the rest of the run sees the new value:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_for("Program terminated: code 0"), "the exit code after the changed run")
    vt.keys("Enter")


with VeskorTerminal(sys.argv[1]) as terminal:
    every_kind(terminal)
    examine(terminal)
sys.exit(checks.report())
