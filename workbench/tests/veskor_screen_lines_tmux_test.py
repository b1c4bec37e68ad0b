#!/usr/bin/env python3
"""The workbench's height in a real terminal: Options, Display with 25, 43 and 50 lines on a
terminal of 50 rows fits the application window, the editor, the watch window (the editor
always ending above it) and the status bar to the chosen height; on a terminal of 25 rows a
choice of 43 or 50 keeps the window on the 25 rows there are and says why. A resize of the
terminal while a box has the focus leaves the editor's position off the status bar.
Usage: veskor_screen_lines_tmux_test.py <veskor>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor screen lines")
check = checks.check
TEXT = "".join(f"line {i}\n" for i in range(1, 61))
DIGIT = {25: "2", 43: "4", 50: "5"}


def choose_lines(vt, lines):
    vt.keys("M-o", "d")
    check(vt.wait_for("Scroll bars"), f"the Display dialog opens for {lines} lines:\n" + vt.dump())
    vt.keys(f"M-{DIGIT[lines]}")
    vt.keys("Enter")
    check(vt.wait_gone("Scroll bars"), "OK closes the Display dialog")


def told(vt, rows):
    """Waits for the box that says how many lines the terminal shows and closes it."""
    message = f"The terminal shows {rows} lines."
    ok = check(vt.wait_for(message), f"the user is told: {message!r}\n" + vt.dump())
    if ok:
        vt.keys("Enter")
        check(vt.wait_gone(message), "OK closes the box")


def layout(vt):
    """Rows of the editor's bottom edge, the watch window's title and bottom edge, and the
    status bar (None for what is not found)."""
    rows = vt.screen()
    editor = next((y for y, r in enumerate(rows) if r[:2] in ("╚◄", "└◄")), None)
    watch = next((y for y, r in enumerate(rows) if "Watch Variables" in r), None)
    watch_bottom = None
    if watch is not None:
        watch_bottom = next((y for y in range(watch + 1, len(rows)) if rows[y][:1] in ("└", "╚")), None)
    status = next((y for y, r in enumerate(rows) if r.startswith(" F1=Help")), None)
    return editor, watch, watch_bottom, status


def fits(vt, height, watch_shown, what):
    def ok():
        editor, watch, watch_bottom, status = layout(vt)
        if status != height - 1:
            return False
        if watch_shown:
            return watch_bottom == height - 2 and editor is not None and watch is not None and editor == watch - 1
        return editor == height - 2 and watch is None
    check(vt.wait_for(ok, timeout=10), f"{what}: the layout {layout(vt)} for {height} lines\n" + vt.dump())


def small_terminal(_):
    with VeskorTerminal(sys.argv[1], rows=25) as vt:
        vt.write("a.c", TEXT)
        check(vt.start("a.c"), "veskor starts on 25 rows")
        for lines in (50, 43):
            choose_lines(vt, lines)
            told(vt, 25)
            fits(vt, 25, False, f"{lines} chosen on 25 rows")
        vt.keys("F6")
        choose_lines(vt, 50)
        told(vt, 25)
        fits(vt, 25, True, "50 chosen on 25 rows with the watch window")
        vt.keys("F6")
        choose_lines(vt, 25)
        check(not vt.shows("The terminal shows"), "25 is taken without a word")
        fits(vt, 25, False, "25 chosen again")
        vt.keys("M-x")
        check(vt.exit_status() == 0, "Exit")


def large_terminal(_):
    with VeskorTerminal(sys.argv[1], rows=50) as vt:
        vt.write("a.c", TEXT)
        check(vt.start("a.c"), "veskor starts on 50 rows")
        fits(vt, 50, False, "the start")
        for lines in (25, 43, 50):
            choose_lines(vt, lines)
            check(not vt.shows("The terminal shows"), f"{lines} is taken without a word")
            fits(vt, lines, False, f"{lines} chosen")
        vt.keys("F6")
        fits(vt, 50, True, "the watch window shown")
        for lines in (25, 50, 43, 25):
            choose_lines(vt, lines)
            fits(vt, lines, True, f"{lines} chosen with the watch window")
        vt.keys("M-x")
        check(vt.exit_status() == 0, "Exit")


def resized_under_box(_):
    with VeskorTerminal(sys.argv[1], rows=25) as vt:
        check(vt.start(), "veskor starts")
        vt.type("int main() { return 4; }")
        vt.keys("F9")
        check(vt.wait_for("Press any key to return to Veskor..."), "the return prompt")
        vt.keys("Enter")
        check(vt.wait_for("Program terminated: code 4"), "the exit-code box:\n" + vt.dump())
        check("Line:" not in vt.status_line(), f"no position under the box: {vt.status_line()!r}")
        for cols, rows in ((100, 30), (80, 25)):
            vt.tmux("resize-window", "-t", vt.session, "-x", str(cols), "-y", str(rows))
            vt.cols, vt.rows = cols, rows
            check(vt.wait_for(lambda: vt.row(rows - 1).startswith(" F1=Help") and vt.shows("Program terminated")),
                  f"the workbench follows the terminal to {cols} x {rows}:\n" + vt.dump())
            check("Line:" not in vt.status_line(),
                  f"after the resize to {cols} x {rows} no position under the box: {vt.status_line()!r}")
        vt.keys("Enter")
        check(vt.wait_for(lambda: "Line:   1" in vt.status_line()), "the editor's position is back with its focus")
        vt.keys("M-x")
        check(vt.wait_for("Text changed. Save it?"), "the question at Exit")
        vt.keys("Tab", "Enter")
        check(vt.exit_status() == 0, "No ends veskor")


if __name__ == "__main__":
    sys.exit(checks.run_steps(None, (small_terminal, large_terminal, resized_under_box)))
