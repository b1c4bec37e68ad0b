#!/usr/bin/env python3
"""Drives textwin_demo in a real terminal under tmux: frames, titles, shadows and colours,
Tab focus order, keyboard and mouse move and resize, and the screen coming back cell for cell
after a window moves away and closes. Usage: demo_tmux_test.py <textwin_demo> <columns> <rows>."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO, COLS, ROWS = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
SERVER = TmuxServer(f"textwin-demo-{COLS}x{ROWS}")
tmux = SERVER.run
DESKTOP = ("░", 37, 44)  # the application window's fill: light grey on blue
SHADOW = (90, 40)        # dark grey on black
CHECKS = Checks(f"textwin demo at {COLS} x {ROWS}")
check = CHECKS.check


def grab():
    """The pane as rows of (char, fg, bg) cells."""
    return SERVER.cells(COLS, ROWS)


def text(screen, y):
    return "".join(c[0] for c in screen[y])


def find(screen, title):
    """(left, top, right, bottom) of the framed window whose title row holds `title`."""
    for y in range(ROWS):
        row = text(screen, y)
        x = row.find(f" {title} ")
        if x < 0:
            continue
        left = x
        while left > 0 and row[left] not in "╔┌":
            left -= 1
        right = x
        while right < COLS - 1 and row[right] not in "╗┐":
            right += 1
        bottom = y
        while bottom < ROWS - 1 and text(screen, bottom)[left] not in "╚└":
            bottom += 1
        return (left, y, right, bottom)
    return None


def keys(*names):
    for name in names:
        SERVER.send_keys(None, name)
        # One key per pass: editing keys do not queue up. A lone Esc is only known to be
        # one when nothing follows it for a while.
        time.sleep(0.6 if name == "Escape" else 0.12)
    time.sleep(0.25)


def mouse(seq):
    SERVER.send_bytes(None, seq)
    time.sleep(0.15)


def drag(x0, y0, x1, y1):
    mouse(f"\x1b[<0;{x0 + 1};{y0 + 1}M")
    mouse(f"\x1b[<32;{x1 + 1};{y1 + 1}M")
    mouse(f"\x1b[<0;{x1 + 1};{y1 + 1}m")
    time.sleep(0.25)


def wait_for(needle, timeout=5.0):
    return wait_until(lambda: needle in SERVER.capture(check=False), timeout, 0.1)


def clock(x, y):
    """The status bar's clock, which ticks meanwhile."""
    return y == ROWS - 1 and x >= COLS - 8


def normalised(cell):
    # Focus changes only turn frames double and title rows bright; compare without that.
    ch, fg, bg = cell
    ch = ch.translate(str.maketrans("╔╗╚╝═║", "┌┐└┘─│"))
    if bg == 46:
        fg = 0
    return (ch, fg, bg)


def main():
    settings = tempfile.mkdtemp(prefix="textwin-demo-")
    tmux("new-session", "-d", "-x", str(COLS), "-y", str(ROWS), f"{DEMO} --config-dir {settings}")
    try:
        check(wait_for("Window Library Demo"), "the demo starts")
        time.sleep(0.3)
        s = grab()
        one, two, three = find(s, "One"), find(s, "Two"), find(s, "Three")
        check(None not in (one, two, three), f"three titled windows: {one} {two} {three}")
        if None in (one, two, three):
            return
        check(s[ROWS - 2][COLS - 1] == DESKTOP and s[ROWS // 2][COLS - 1] == DESKTOP,
              f"the desktop reaches the last column: {s[ROWS - 2][COLS - 1]}")
        check(text(s, ROWS - 1).startswith(" F1=Help"), "the status bar on the bottom row")
        check(s[0][COLS - 1][1:] == s[0][0][1:], "the title row spans the screen")
        l, t, r, b = one
        check(s[t][l][0] == "╔" and s[t][r][0] == "╗" and s[b][l][0] == "╚" and s[b][r][0] == "╝",
              "the focused window has a double frame")
        check(s[two[1]][two[0]][0] == "┌" and s[two[3]][two[2]][0] == "┘", "other windows have single frames")
        check(s[t][l + 2][0] == "≡", "control box at column 2")
        width = r - l + 1
        title_at = l + 1 + (width - 2 - 3) // 2
        check(text(s, t)[title_at:title_at + 3] == "One", "the title is centred")
        check(s[t][l + 5][1:] == (97, 46), f"focused title colours {s[t][l + 5]}")
        check(s[two[1]][two[0] + 5][1:] == (30, 46), f"title colours {s[two[1]][two[0] + 5]}")
        check(s[t + 1][l][1:] == (37, 40), f"frame colours {s[t + 1][l]}")
        check(s[t + 1][r + 1][1:] == SHADOW and s[b + 1][l + 1][1:] == SHADOW and s[b + 1][r + 1][1:] == SHADOW,
              "a shadow right of and below the window")
        check(s[t + 1][r + 1][0] == "░" and s[t][r + 1] == DESKTOP and s[b + 1][l] == DESKTOP,
              "the shadow keeps the characters and starts one cell in")

        order = []
        for _ in range(3):
            keys("Tab")
            s = grab()
            order.append([n for n in ("One", "Two", "Three") if s[find(s, n)[1]][find(s, n)[0]][0] == "╔"])
        check(order == [["Two"], ["Three"], ["One"]], f"Tab cycles One, Two, Three: {order}")

        keys("F7", "Right", "Right", "Right", "Down", "Down", "Enter")
        s = grab()
        check(find(s, "One") == (l + 3, t + 2, r + 3, b + 2), f"F7 and arrows move the window: {find(s, 'One')}")
        check(all(s[y][x] == DESKTOP for y in range(t, t + 2) for x in range(l, r + 1)),
              "the cells the window left show the desktop again")
        keys("F7", "Right", "Right", "Escape")
        check(find(grab(), "One") == (l + 3, t + 2, r + 3, b + 2), "Esc cancels a move")
        keys("F8", "Left", "Left", "Up", "Enter")
        check(find(grab(), "One") == (l + 3, t + 2, r + 1, b + 1), f"F8 and arrows resize: {find(grab(), 'One')}")

        # Focus Two by a click in its client area, then take the reference screen.
        l2, t2, r2, b2 = two
        mouse(f"\x1b[<0;{l2 + 3};{t2 + 3}M")
        mouse(f"\x1b[<0;{l2 + 3};{t2 + 3}m")
        time.sleep(0.3)
        before = grab()
        check(before[t2][l2][0] == "╔", "a click focuses the window")
        drag(l2 + 10, t2, l2 + 4, t2 + 4)
        moved = find(grab(), "Two")
        check(moved == (l2 - 6, t2 + 4, r2 - 6, b2 + 4), f"dragging the title row moves the window: {moved}")
        drag(l2 + 4, t2 + 4, l2 + 10, t2)
        check(find(grab(), "Two") == two, "dragged back")
        drag(r2, b2, r2 + 4, b2 + 1)
        check(find(grab(), "Two") == (l2, t2, r2 + 4, b2 + 1), f"dragging the corner resizes: {find(grab(), 'Two')}")
        drag(r2 + 4, b2 + 1, r2, b2)
        after = grab()
        diff = [(x, y) for y in range(ROWS) for x in range(COLS) if after[y][x] != before[y][x] and not clock(x, y)]
        check(not diff, f"moving and resizing away and back leaves the screen as it was: {diff[:8]}")

        keys("C-F4")
        s = grab()
        check(find(s, "Two") is None, "Ctrl+F4 closes the window")
        under = [(x, y) for y in range(t2, b2 + 2) for x in range(l2, r2 + 2) if s[y][x] != DESKTOP]
        check(not under, f"the screen under the closed window comes back: {under[:8]}")
        rest = [(x, y) for y in range(ROWS) for x in range(COLS)
                if not (t2 <= y <= b2 + 1 and l2 <= x <= r2 + 1) and not clock(x, y)
                and normalised(s[y][x]) != normalised(before[y][x])]
        check(not rest, f"nothing else changed: {rest[:8]}")
        check(sum(1 for n in ("One", "Three") if s[find(s, n)[1]][find(s, n)[0]][0] == "╔") == 1,
              "the focus went to another window")

        pid = int(SERVER.pane_format(None, "#{pane_pid}"))

        def cpu():
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

        c0 = cpu()
        time.sleep(2.0)
        used = cpu() - c0
        check(used < 0.2, f"idle uses no CPU ({used:.2f} s in 2 s)")

        def demo_ended():
            try:
                with open(f"/proc/{pid}/cmdline") as f:
                    return "textwin_demo" not in f.read()
            except OSError:  # gone, or reaped while it was read
                return True

        keys("M-x")
        wait_until(demo_ended, 10.0)
        check(demo_ended(), "Alt+X ends the demo")
    finally:
        SERVER.kill()
        shutil.rmtree(settings, ignore_errors=True)


main()
sys.exit(CHECKS.report())
