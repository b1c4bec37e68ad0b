#!/usr/bin/env python3
"""veskor started without a file: the untitled title, the menu bar and the status line; the
Run menu inactive on an empty editor and active after one typed character; the Tabs cascade
showing the width chosen; F1 on a word; a file name that does not exist opens an empty editor that the
first Save creates; idle, veskor uses next to no CPU. Usage: veskor_start_tmux_test.py <veskor>."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

INACTIVE, ACTIVE = 90, 30
checks = Checks("veskor start")
check = checks.check

RUN_MENU = ["┌────────────────┐",
            "│ Run       [F9] │",
            "│ Step      [F7] │",
            "│ Step over [F8] │",
            "│ Stop           │",
            "└────────────────┘"]
RUN_LEFT = 21  # the Run title's pop-down


def run_menu_states(vt):
    """The foreground of each Run item's first letter, after opening the menu with Alt+R."""
    vt.keys("M-r")
    check(vt.wait_for(lambda: vt.row(3, RUN_LEFT, RUN_LEFT + 18) == RUN_MENU[1]), "the Run menu opens:\n" + vt.dump())
    rows = [vt.row(2 + i, RUN_LEFT, RUN_LEFT + 18) for i in range(6)]
    check(rows == RUN_MENU, f"the Run menu's items: {rows}")
    cells = vt.cells()
    states = [cells[3 + i][RUN_LEFT + 3][1] for i in range(4)]
    vt.keys("Escape")
    vt.wait_for(lambda: "Step over" not in vt.row(5))
    return states


def untitled(vt):
    check(vt.row(0).strip() == "Veskor 4.1: Untitled", f"the title: {vt.row(0)!r}")
    check(vt.row(1).rstrip() == "   File  Edit  View  Run  Debug  Search  Options  Help", f"the menu bar: {vt.row(1)!r}")
    check(vt.wait_for(lambda: vt.status_line() == " F1=Help                     Line:   1  Column:  1"),
          f"the status line: {vt.status_line()!r}")

    check(run_menu_states(vt) == [INACTIVE] * 4, "an empty editor: every Run item inactive")
    vt.keys("F9")
    check(not vt.shows("Press any key"), "F9 does nothing on an empty editor")

    vt.type("x")
    check(vt.wait_for(lambda: vt.row(3, 1, 3) == "x "), "the typed character in the editor")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   1  Column:  2")), "the column moves on")
    check(run_menu_states(vt) == [ACTIVE, ACTIVE, INACTIVE, INACTIVE],
          "one character: Run and Step active, Step over and Stop not (no program paused)")


def tab_stops(vt):
    vt.keys("M-o")
    check(vt.wait_for("Tabs (4)"), "the Options menu shows the default tab width 4")
    vt.keys("t")
    check(vt.wait_for("6 tab stops"), "the Tabs cascade opens")
    vt.keys("6")
    vt.wait_gone("6 tab stops")
    vt.keys("M-o")
    check(vt.wait_for("Tabs (6)"), "after 6 tab stops the Options menu shows Tabs (6):\n" + vt.dump())
    vt.keys("Escape")
    vt.wait_gone("Tabs (6)")


def help_on_word(vt):
    vt.keys("End")
    vt.type(" printf")
    vt.keys("Left", "F1")
    check(vt.wait_for(lambda: vt.row(1).split() == ["┌", "≡", "printf", "┐"]),
          "F1 on a word shows its help topic:\n" + vt.dump())
    vt.keys("Escape")
    check(vt.wait_for(lambda: vt.row(1).startswith("   File  Edit")), "Esc closes the help window")


def idle_cpu(vt):
    time.sleep(1.0)
    before = vt.cpu_ticks()
    time.sleep(2.0)
    used = vt.cpu_ticks() - before
    check(used <= 5, f"idle for 2 s veskor used {used} clock ticks of CPU")


def leave(vt, answer=None):
    vt.keys("M-x")
    if answer:
        check(vt.wait_for("Text changed. Save it?"), "the question about the changed text")
        vt.keys(*answer)
    status = vt.exit_status()
    check(status == 0, f"veskor ends with status 0 (got {status}); stderr: {vt.stderr()!r}")


def new_file(vt):
    check(vt.start("new.c"), "veskor starts on a file that does not exist")
    check(vt.wait_for(lambda: vt.row(0).strip() == "Veskor 4.1: new.c"), f"the title names it: {vt.row(0)!r}")
    check(not os.path.exists(vt.path("new.c")), "nothing is created before a save")
    vt.type("int x;")
    vt.keys("M-f")
    check(vt.wait_for("Save as..."), "the File menu")
    vt.keys("s")
    check(vt.wait_for(lambda: os.path.exists(vt.path("new.c"))), "Save creates the file")
    if os.path.exists(vt.path("new.c")):
        check(vt.read("new.c") == b"int x;\n", f"its bytes: {vt.read('new.c')!r}")
    leave(vt)


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        check(vt.start(), "veskor starts:\n" + vt.dump())
        untitled(vt)
        tab_stops(vt)
        help_on_word(vt)
        idle_cpu(vt)
        leave(vt, ["Right", "Enter"])  # No: the text goes
        new_file(vt)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
