#!/usr/bin/env python3
"""Drives the editing windows of textwin_demo in a real terminal under tmux: a file loaded into
the editor (and never written), tabs shown at widths 2, 4 and 8, typing, Shift-marking, cut,
copy, paste, undelete, paragraph reformat, the scroll bars with the mouse, and a list box
choosing by letter and by mouse. Usage: demo_edit_tmux_test.py <textwin_demo>"""
import hashlib
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO = os.path.abspath(sys.argv[1])
COLS, ROWS = 80, 25
SERVER = TmuxServer("textwin-edit")
tmux = SERVER.run
WORK = tempfile.mkdtemp(prefix="textwin-edit-")
CHECKS = Checks("textwin editing windows")
check = CHECKS.check

# Geometry of the demo at 80 x 25: the editor from column 1, row 2, 52 wide and 21 high; its
# client area from column 2, row 3, 50 x 19. The list box from column 54, row 2, 24 x 10.
EX, EY, EW = 2, 3, 50
VBAR = 52
LIST_X, LIST_Y = 55, 3


def grab():
    """The pane as rows of (char, fg, bg) cells."""
    return SERVER.cells(COLS, ROWS)


def text(y, x0=0, x1=COLS):
    return "".join(c[0] for c in grab()[y][x0:x1])


def line(n):
    """Client row n of the editor, trailing blanks removed."""
    return text(EY + n, EX, EX + EW).rstrip()


def keys(*names):
    for name in names:
        SERVER.send_keys(None, name)
        # One key per pass: the library drops type-ahead after an extended key.
        time.sleep(0.6 if name == "Escape" else 0.15)
    time.sleep(0.25)


def typed(s):
    SERVER.send_literal(None, s)
    time.sleep(0.1 + 0.03 * len(s))


def raw(*data):
    SERVER.send_bytes(None, bytes(data))
    time.sleep(0.3)


def mouse(seq):
    SERVER.send_bytes(None, seq)
    time.sleep(0.15)


def click(x, y):
    mouse(f"\x1b[<0;{x + 1};{y + 1}M")
    mouse(f"\x1b[<0;{x + 1};{y + 1}m")
    time.sleep(0.2)


def drag(x0, y0, x1, y1):
    mouse(f"\x1b[<0;{x0 + 1};{y0 + 1}M")
    mouse(f"\x1b[<32;{x1 + 1};{y1 + 1}M")
    mouse(f"\x1b[<0;{x1 + 1};{y1 + 1}m")
    time.sleep(0.3)


def wait_for(needle, timeout=5.0):
    return wait_until(lambda: needle in SERVER.capture(check=False), timeout, 0.1)


def title():
    return text(EY - 1, 1, 53)


def selected(y, x):
    """Whether the cell shows the marked-block colours (unlike a blank cell of the editor)."""
    s = grab()
    return s[y][x][1:] != s[EY + 18][EX + 45][1:]


def main():
    path = os.path.join(WORK, "sample.txt")
    body = (b"\tx\ty\n"
            b"alpha beta gamma\n"
            b"\n"
            b"one two three four five six seven eight nine ten eleven twelve\n"
            b"thirteen fourteen\n"
            b"\n"
            b"bytes \xae\xaf\x89\x8c caf\xc3\xa9\r\n")
    body += b"".join(b"row %02d\n" % i for i in range(7, 69)) + b"row 69 " + b"=" * 60 + b"\n"
    with open(path, "wb") as f:
        f.write(body)
    before = (hashlib.sha256(body).hexdigest(), os.stat(path).st_mtime_ns)

    tmux("new-session", "-d", "-x", str(COLS), "-y", str(ROWS), f"{DEMO} {path}")
    try:
        check(wait_for("sample.txt"), "the demo starts with the file in the editor")
        time.sleep(0.3)
        check("Tabs 4" in title(), f"the title shows the tab width: {title()!r}")

        # Tabs at widths 4, 2 and 8.
        check(line(0) == "    x   y", f"tabs at width 4: {line(0)!r}")
        keys("F3")
        check(line(0) == "  x y", f"tabs at width 2: {line(0)!r}")
        keys("F5")
        check(line(0) == "        x       y", f"tabs at width 8: {line(0)!r}")
        keys("F4")
        check(line(0) == "    x   y" and "Tabs 4" in title(), f"back to width 4: {line(0)!r}")
        check(line(6).startswith("bytes ⌂n⌂o⌂I⌂L caf"), f"the file's own markup and fill bytes show as text: {line(6)!r}")
        keys("Right")
        check("Col 5" in title(), f"Right passes a tab run in one step: {title()!r}")

        # Typing.
        keys("Down", "Home")
        typed("Hi ")
        check(line(1) == "Hi alpha beta gamma", f"typing inserts: {line(1)!r}")

        # Shift-marking, cut and paste.
        keys("Home", "S-Right", "S-Right", "S-Right")
        check(all(selected(EY + 1, EX + i) for i in range(3)) and not selected(EY + 1, EX + 3),
              "Shift+Right marks three cells")
        keys("S-DC")
        check(line(1) == "alpha beta gamma", f"Shift+Del cuts the block: {line(1)!r}")
        keys("End", "S-IC")
        check(line(1) == "alpha beta gammaHi", f"Shift+Ins pastes it: {line(1)!r}")

        # Copy and paste.
        keys("Home", "S-Right", "S-Right", "S-Right", "S-Right", "S-Right", "C-IC")
        check(not selected(EY + 1, EX), "Ctrl+Ins copies and drops the mark")
        keys("End", "S-IC")
        check(line(1) == "alpha beta gammaHi alpha", f"the copy pastes: {line(1)!r}")

        # Delete a block and undelete it (Alt+Backspace).
        keys("Home", "S-Right", "S-Right", "S-Right", "S-Right", "S-Right", "S-Right", "DC")
        check(line(1) == "beta gammaHi alpha", f"Del deletes the block: {line(1)!r}")
        raw(0x1B, 0x7F)
        check(line(1) == "alpha beta gammaHi alpha", f"Alt+Backspace undeletes it: {line(1)!r}")

        # Paragraph reformat to the client width (lines of at most 49 bytes).
        keys("Down", "Down", "F2")
        check(line(3) == "one two three four five six seven eight nine ten" and
              line(4) == "eleven twelve thirteen fourteen" and line(5) == "",
              f"F2 reformats the paragraph: {line(3)!r} {line(4)!r} {line(5)!r}")

        # The vertical scroll bar: the down arrow, the track below the thumb, a thumb drag.
        click(VBAR, EY + 18)
        check(line(0) == "alpha beta gammaHi alpha", f"the down arrow scrolls one line: {line(0)!r}")
        click(VBAR, EY + 15)
        check(line(0) == "row 20", f"a click below the thumb pages down: {line(0)!r}")
        thumb = next((y for y in range(EY + 1, EY + 18) if grab()[y][VBAR][0] == "▓"), None)
        check(thumb is not None, "the thumb is on the track")
        if thumb is not None:
            drag(VBAR, thumb, VBAR, EY + 17)
            check(line(18).startswith("row 69 ==="), f"dragging the thumb to the end shows the last line: {line(18)!r}")
        click(VBAR, EY)
        check(line(18) == "row 68", f"the up arrow scrolls back one line: {line(18)!r}")
        click(EX + EW - 1, EY + 19)   # the right arrow of the horizontal bar
        check(line(0).startswith("ow "), f"the right arrow scrolls one column: {line(0)!r}")

        # The list box: F6 focuses it; a letter and a click choose.
        keys("F6")
        keys("c")
        check("Fruit: cherry" in text(2, 54, 78), f"the letter c selects cherry: {text(2, 54, 78)!r}")
        click(LIST_X + 3, LIST_Y + 1)
        check("Fruit: apricot" in text(2, 54, 78), f"a click selects apricot: {text(2, 54, 78)!r}")
        keys("Enter")
        check("Chosen: apricot" in text(2, 54, 78), f"Enter chooses it: {text(2, 54, 78)!r}")

        raw(0x1B, ord("x"))   # Alt+X: File, Exit
        time.sleep(0.3)
        check(tmux("list-sessions", check=False).strip() == "" or "textwin_demo" not in tmux("list-panes", "-F", "#{pane_current_command}", check=False),
              "Alt+X ends the demo")
    finally:
        SERVER.kill()
        with open(path, "rb") as f:
            after = (hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mtime_ns)
        check(after == before, "the file was not written")
        shutil.rmtree(WORK, ignore_errors=True)


main()
sys.exit(CHECKS.report())
