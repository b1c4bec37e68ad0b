#!/usr/bin/env python3
"""Drives textwin_demo's menus in a real terminal under tmux, with exact screen texts: F10,
Alt+letter, arrows, letters, Enter and Esc; a cascade; an accelerator from a document window;
the beep of an inactive item; the ticking clock; the system menu by keyboard and mouse with
Move and Size; the DOS shell; the settings written at the end; and, in a second run, running
out of memory while a menu is built. Usage: menu_tmux_test.py <textwin_demo>."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pane_cells import parse_pane  # noqa: E402
from tmux_server import run_keeping_server  # noqa: E402

DEMO = sys.argv[1]
COLS, ROWS = 80, 25
SOCKET = f"textwin-menu-{os.getpid()}"
FAILURES = []
def _tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True, text=True).stdout


def tmux(*args, **kw):
    return run_keeping_server(_tmux, args, kw)


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def grab():
    """The pane as rows of (char, fg, bg) cells."""
    return parse_pane(tmux("capture-pane", "-p", "-e"), COLS, ROWS)


def text(screen, y, x0=0, x1=COLS):
    return "".join(c[0] for c in screen[y][x0:x1])


def keys(*names):
    for name in names:
        tmux("send-keys", "-t", "demo", name)
        time.sleep(0.6 if name == "Escape" else 0.15)
    time.sleep(0.3)


def typed(line):
    tmux("send-keys", "-t", "demo", "-l", line)
    tmux("send-keys", "-t", "demo", "Enter")
    time.sleep(0.5)


def mouse(seq):
    tmux("send-keys", "-t", "demo", "-H", *[f"{b:02x}" for b in seq.encode()])
    time.sleep(0.15)


def click(x, y):
    mouse(f"\x1b[<0;{x + 1};{y + 1}M")
    mouse(f"\x1b[<0;{x + 1};{y + 1}m")
    time.sleep(0.3)


def wait_for(needle, timeout=8.0):
    end = time.time() + timeout
    while time.time() < end:
        if needle in tmux("capture-pane", "-p", "-t", "demo", check=False):
            return True
        time.sleep(0.1)
    return False


def pane(fmt):
    return tmux("display-message", "-p", "-t", "demo", fmt).strip()


def start(directory, *options):
    command = (f"COMSPEC=sh {DEMO} --config-dir {directory} {' '.join(options)} 2>{directory}/stderr; "
               f"echo $? >{directory}/status; sleep 60")
    tmux("new-session", "-d", "-s", "demo", "-x", str(COLS), "-y", str(ROWS), command)
    check(wait_for("Window Library Demo"), "the demo starts")
    time.sleep(0.4)


def finished(directory, timeout=8.0):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(f"{directory}/status") and open(f"{directory}/status").read().strip():
            return open(f"{directory}/status").read().strip()
        time.sleep(0.1)
    return None


def bar(entries):
    """A framed pop-down's rows from its inner lines."""
    width = len(entries[0])
    rows = ["┌" + "─" * width + "┐"]
    for e in entries:
        rows.append("├" + "─" * width + "┤" if e == "-" * width else "│" + e + "│")
    rows.append("└" + "─" * width + "┘")
    return rows


FILE_MENU = bar([" DOS shell         ", " Tab stops        ►", "-" * 19, " Exit      [Alt+X] "])
OPTIONS_MENU = bar(["√Watch window [F9] ", " Memory...         ", " Display           "])
TABS_MENU = bar([" 2 tab stops  ", "√4 tab stops  ", " 8 tab stops  "])
STATUS_LEFT = " F1=Help"


def shows(screen, left, top, rows, what):
    got = [text(screen, top + i, left, left + len(rows[0])) for i in range(len(rows))]
    check(got == rows, f"{what}: {got}")


def status_text(screen):
    return text(screen, ROWS - 1, 0, COLS - 8)


def centred(message):
    n = min(len(message), COLS - 17)
    row = list(STATUS_LEFT.ljust(COLS - 8))
    at = (COLS - n) // 2
    row[at:at + n] = message[:n]
    return "".join(row)


def main_run(directory):
    start(directory)
    s = grab()
    check(text(s, 1) == "   File  Options".ljust(COLS), f"the menu bar: {text(s, 1)!r}")
    check(s[1][3][1:] == (31, 47) and s[1][4][1:] == (30, 47), f"shortcut letters: {s[1][3]} {s[1][4]}")
    check(status_text(s) == STATUS_LEFT.ljust(COLS - 8), f"the status bar: {status_text(s)!r}")

    # The clock: the colon blinks with every tick of the status bar's clock.
    seen = set()
    for _ in range(30):
        clock = text(grab(), ROWS - 1, COLS - 8)
        check(re.fullmatch(r"[ 1]\d[: ]\d\d[ap]m ", clock) is not None, f"clock text {clock!r}")
        seen.add(clock[2])
        if len(seen) == 2:
            break
        time.sleep(0.2)
    check(seen == {":", " "}, f"the clock ticks: {seen}")
    before = grab()

    keys("F10")
    s = grab()
    check(all(s[1][x][2] == 46 for x in range(3, 7)), "F10 highlights the first title")
    check(status_text(s) == centred("Command interpreter, tab stops, quit"), f"its status text: {status_text(s)!r}")
    keys("Right")
    check(status_text(grab()) == centred("Settings of the demonstration"), "Right walks the bar")
    keys("Left", "Enter")
    shows(grab(), 3, 2, FILE_MENU, "Enter opens File under its title")
    keys("Right")
    s = grab()
    shows(s, 9, 2, OPTIONS_MENU, "Right with a pop-down open opens Options")
    check(s[4][12][1:] == (90, 46), f"the inactive item in the inactive colours: {s[4][12]}")
    check(s[3][12][1:] == (30, 47), f"the selected item under the bar: {s[3][12]}")
    check(s[3][11][1:] == (31, 47), f"its shortcut letter: {s[3][11]}")
    keys("Escape")
    check(all(text(grab(), y) == text(before, y) for y in range(2, 7)), "Esc closes it and the screen comes back")
    keys("Escape")
    check(status_text(grab()) == STATUS_LEFT.ljust(COLS - 8), "a second Esc leaves the bar")

    keys("M-o", "Down")
    check(pane("#{window_bell_flag}") == "0", "no beep yet")
    keys("Enter")
    check(pane("#{window_bell_flag}") == "1", "choosing an inactive item beeps")
    shows(grab(), 9, 2, OPTIONS_MENU, "and leaves the pop-down open")
    keys("Down", "Down")
    check(grab()[3][12][2] == 47, "Down wraps from the last item to the first")
    keys("Escape")

    keys("M-f", "t")
    s = grab()
    shows(s, 3, 2, [row[:-1] for row in FILE_MENU], "the cascade opens over the File pop-down's frame")
    shows(s, 23, 3, TABS_MENU, "the tab stops cascade, level with its item")
    keys("8")
    s = grab()
    check(status_text(s) == centred("Tab stops every 8 columns"), f"the cascade's command: {status_text(s)!r}")
    check(all(text(s, y) == text(before, y) for y in range(0, ROWS - 1)), "every pop-down of the chain closed")

    keys("F9")
    check(status_text(grab()) == centred("Watch window off"), "an accelerator from a document window")
    keys("F9")
    check(status_text(grab()) == centred("Watch window on"), "and again, toggled back")

    click(11, 1)
    shows(grab(), 9, 2, OPTIONS_MENU, "a click on a title opens it")
    click(12, 3)
    check(status_text(grab()) == centred("Watch window off"), "a click on an item chooses it")
    keys("M-o")
    got = text(grab(), 3, 9, 30)
    check(got == bar([" Watch window [F9] "])[1], f"the toggle's check is gone: {got!r}")
    keys("Escape")

    # The system menu of the application window by keyboard: it cannot move or size.
    keys("M--")
    s = grab()
    shows(s, 1, 1, bar([" Move           ", " Size           ", "-" * 16, " Close [Alt+F4] "]),
          "Alt+Hyphen opens the application's system menu")
    check(s[2][3][1:] == (90, 47) and s[3][3][1:] == (90, 46), f"Move and Size inactive for it: {s[2][3]} {s[3][3]}")
    keys("Escape")

    # The system menu of window One by mouse, and Move from it.
    one_left, one_top = 3, 3
    click(one_left + 2, one_top)
    s = grab()
    shows(s, one_left + 1, one_top + 1,
          bar([" Move            ", " Size            ", "-" * 17, " Close [Ctrl+F4] "]),
          "a click on the control box opens its system menu")
    keys("m", "Right", "Right", "Down", "Enter")
    s = grab()
    check(text(s, one_top + 1, one_left + 2, one_left + 8) == "╔ ≡   ", f"Move from the system menu: {text(s, one_top + 1)!r}")
    # And Size from it, the window now one row lower and two columns to the right.
    click(one_left + 4, one_top + 1)
    s = grab()
    check(text(s, one_top + 3, one_left + 3, one_left + 9) == "│ Move", f"it opens again: {text(s, one_top + 3)!r}")
    keys("s", "Left", "Left", "Up", "Enter")
    s = grab()
    check(text(s, one_top + 1 + 7, one_left + 2, one_left + 2 + 26) == "╚" + "═" * 24 + "╝",
          f"Size from the system menu: {text(s, one_top + 8)!r}")
    before = grab()

    keys("M-f", "d")
    check(wait_for("To return to Veskor, execute the DOS exit command."), "the DOS shell starts")
    typed("echo shell-$((6*7))")
    check(wait_for("shell-42"), "the shell works")
    typed("exit")
    time.sleep(0.6)
    s = grab()
    diff = [(x, y, s[y][x], before[y][x]) for y in range(ROWS) for x in range(COLS)
            if s[y][x] != before[y][x] and not (y == ROWS - 1 and x >= COLS - 8)]
    check(not diff, f"after exit the screen is redrawn cell for cell: {diff[:8]}")

    keys("M-x")
    check(finished(directory) == "0", f"Alt+X ends the program with status 0: {finished(directory)}")
    err = open(f"{directory}/stderr").read()  # the shell's prompts are there too
    check("textwin_demo" not in err, f"no complaint on standard error: {err!r}")
    path = f"{directory}/Veskor.cfg"
    data = open(path, "rb").read() if os.path.exists(path) else b""
    check(len(data) == 242 and data[16:18] == b"\x08\x00", f"the settings are written (tab width 8): {len(data)}")
    check(pane("#{alternate_on} #{mouse_any_flag} #{cursor_flag}") == "0 0 1", "the terminal is restored")
    tmux("kill-session", "-t", "demo", check=False)


def out_of_memory_run(directory):
    start(directory, "--out-of-memory-in-menu")
    keys("M-o")
    s = grab()
    box = ["┌" + "─" * 16 + "┐", "│ Out of Memory! │", "└" + "─" * 16 + "┘"]
    shows(s, 30, 11, box, "the out-of-memory box")
    check(s[12][32][1:] == (30, 47), f"black on light grey: {s[12][32]}")
    check("Window Library Demo" in "".join(text(s, y) for y in range(ROWS)), "the windows stay")
    keys("Enter")
    end = time.time() + 8.0
    while time.time() < end and "Out of Memory!" in tmux("capture-pane", "-p", "-t", "demo", check=False):
        time.sleep(0.1)
    check("Out of Memory!" not in tmux("capture-pane", "-p", "-t", "demo"), "a key takes the box away")
    check(not os.path.exists(f"{directory}/status"), "the program goes on")
    keys("M-o")
    check(wait_for("Display"), "the Options menu opens now that there is memory")
    keys("Escape", "Escape")
    keys("M-x")
    check(finished(directory) == "0", f"Alt+X ends the program with status 0: {finished(directory)}")
    check(open(f"{directory}/stderr").read() == "", "nothing is left allocated")
    data = open(f"{directory}/Veskor.cfg", "rb").read() if os.path.exists(f"{directory}/Veskor.cfg") else b""
    check(len(data) == 242, f"the settings are written: {len(data)} bytes")
    check(pane("#{alternate_on} #{mouse_any_flag} #{cursor_flag}") == "0 0 1", "the terminal is restored")
    tmux("kill-session", "-t", "demo", check=False)


def main():
    work = tempfile.mkdtemp(prefix="textwin-menu-")
    try:
        os.mkdir(f"{work}/a")
        os.mkdir(f"{work}/b")
        main_run(f"{work}/a")
        out_of_memory_run(f"{work}/b")
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)


main()
sys.exit(1 if FAILURES else 0)
