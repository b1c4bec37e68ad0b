#!/usr/bin/env python3
"""Runs platform_demo in a real terminal under tmux: the CP437 glyphs and colours it draws, the
keys it decodes from tmux's bytes, and the terminal put back after exit, SIGTERM, SIGINT and a
crash. Usage: tmux_terminal_test.py PATH_TO_PLATFORM_DEMO"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="platform-tmux-")
CONF = os.path.join(WORK, "tmux.conf")
SERVER = TmuxServer("platform-test", conf=CONF, utf8=True,
                    env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", PS1="$ "))
tmux = SERVER.run
CHECKS = Checks("tmux terminal test")
check = CHECKS.check


def screen(escapes=False):
    return SERVER.capture("t", escapes=escapes).split("\n")


def wait_for(predicate, what, timeout=10.0):
    if wait_until(predicate, timeout):
        return True
    CHECKS.fail(f"timed out waiting for {what}; screen:\n" + "\n".join(screen()))
    return False


def shows(text):
    return lambda: any(text in line for line in screen())


def pane_format(spec):
    return SERVER.pane_format("t", spec)


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cells_with_colours(line):
    """(character, foreground, background, bold) for each cell of a capture -e line."""
    fg, bg, bold = None, None, False
    out = []
    pos = 0
    while pos < len(line):
        m = SGR.match(line, pos)
        if m:
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg, bold = None, None, False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                i += 1
            pos = m.end()
            continue
        out.append((line[pos], fg, bg, bold))
        pos += 1
    return out


def colours_of(row, column, length):
    return cells_with_colours(screen(escapes=True)[row])[column:column + length]


def expect_colours(row, column, text, fg, bg, bold=None, label=""):
    cells = colours_of(row, column, len(text))
    got = "".join(c[0] for c in cells)
    check(got == text, f"{label}: expected {text!r} at row {row} column {column}, got {got!r}")
    for ch, f, b, bo in cells:
        check(f == fg and b == bg and (bold is None or bo == bold),
              f"{label}: {ch!r} has colours fg={f} bg={b} bold={bo}, expected fg={fg} bg={bg} bold={bold}")


def start_demo(tag, prefix=""):
    pidfile = os.path.join(WORK, f"{tag}.pid")
    child = os.path.join(WORK, f"{tag}.child")
    before = os.path.join(WORK, f"{tag}.before")
    after = os.path.join(WORK, f"{tag}.after")
    # Through sh -c: an interactive shell drops the rest of the line after a child's SIGINT.
    tmux("send-keys", "-t", "t", f"clear; stty -g > {before}; sh -c '{prefix}\"{DEMO}\" --pidfile {pidfile}"
         f" --child-stty {child} 2>/dev/null; echo {tag}=$?'; stty -g > {after}", "Enter")
    wait_for(shows("ready"), f"{tag}: the demo to draw")
    wait_for(lambda: os.path.exists(pidfile) and os.path.getsize(pidfile) > 0, f"{tag}: pid file")
    with open(pidfile) as f:
        return int(f.read().strip()), before, after


def expect_restored(tag, before, after, status_ok):
    if not wait_for(lambda: any(re.fullmatch(rf"{tag}=\d+", l.strip()) for l in screen()), f"{tag}: the demo to end"):
        return
    wait_for(lambda: os.path.exists(after) and os.path.getsize(after) > 0, f"{tag}: stty after")
    status = next(int(l.strip().split("=")[1]) for l in screen() if re.fullmatch(rf"{tag}=\d+", l.strip()))
    check(status_ok(status), f"{tag}: exit status {status}")
    with open(before) as b, open(after) as a:
        check(b.read() == a.read(), f"{tag}: terminal modes not restored")
    check(not any("╔" in line for line in screen()), f"{tag}: the program's screen is still shown")
    check(pane_format("#{mouse_sgr_flag} #{mouse_any_flag} #{cursor_flag}") == "0 0 1",
          f"{tag}: mouse reporting still on or cursor hidden")


def send_key_expect(key, text):
    tmux("send-keys", "-t", "t", key)
    wait_for(lambda: any(line.startswith(text) for line in screen()), f"key {key} to show {text!r}")


def main():
    with open(CONF, "w") as f:
        f.write('set -g default-terminal "tmux-256color"\n')
    tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "sh")
    wait_for(lambda: any(line.strip() for line in screen()), "the shell prompt")

    # Glyphs, colours and keys on a 256-colour terminal; then a normal exit.
    pid, before, after = start_demo("A")
    rows = screen()
    check(rows[0] == "╔" + "═" * 18 + "╗", f"top frame row: {rows[0]!r}")
    check(rows[1] == "║ Hello            ║", f"row 1: {rows[1]!r}")
    check(rows[3] == "╚" + "═" * 18 + "╝", f"bottom frame row: {rows[3]!r}")
    check(rows[5] == "┌─┐│└┘┼☺☻►◄↑↓→←█░▒▓⌂", f"glyph row: {rows[5]!r}")
    check(rows[7] == "size 80x25", f"size row: {rows[7]!r}")
    check(rows[8] == "mouse yes", f"mouse row: {rows[8]!r}")
    expect_colours(0, 0, "╔═══", 15, 4, label="frame")
    expect_colours(1, 2, "Hello", 11, 4, label="yellow on blue")
    expect_colours(2, 2, "Red", 15, 1, label="bright white on red")
    expect_colours(2, 8, "Grey", 0, 7, label="black on light grey")
    expect_colours(2, 13, "Hi", 0, 11, label="bright background")
    for key, text in [("Up", "key 10C8 shift 00"), ("S-F5", "key 10D8 shift 02"),
                      ("M-x", "key 10AD shift 08"), ("C-Left", "key 10F3 shift 04"),
                      ("BTab", "key 108F shift 02"), ("F12", "key 1086 shift 00"),
                      ("S-DC", "key 10C6 shift 02"), ("M-BSpace", "key 10C5 shift 08"),
                      ("Escape", "key 001B shift 00"), ("Enter", "key 000D shift 00"),
                      ("C-a", "key 0001 shift 04"), ("é", "key 0082 shift 00")]:
        send_key_expect(key, text)

    # The hardware cursor: placed at column 2, row 10, shown; hidden when its shape says so.
    cursor = lambda: pane_format("#{cursor_x} #{cursor_y} #{cursor_flag}")
    check(cursor() == "2 10 1", f"cursor: {cursor()!r}")
    tmux("send-keys", "-t", "t", "h")
    wait_for(lambda: cursor().endswith(" 0"), "the cursor to be hidden")
    # Mouse reports are asked for in the SGR form, with every motion.
    check(pane_format("#{mouse_sgr_flag} #{mouse_any_flag}") == "1 1", "mouse reporting not on")

    # A child run with the terminal suspended sees the terminal's normal modes; afterwards the
    # screen comes back and keys decode as before.
    child = os.path.join(WORK, "A.child")
    tmux("send-keys", "-t", "t", "!")
    wait_for(lambda: os.path.exists(child) and os.path.getsize(child) > 0, "the child's stty")
    with open(before) as b, open(child) as c:
        check(b.read() == c.read(), "terminal not in its normal modes while a child runs")
    wait_for(lambda: screen()[0].startswith("╔"), "the screen to come back after the child")
    send_key_expect("Down", "key 10D0 shift 00")

    # A resized terminal: the new size reaches the program.
    tmux("resize-window", "-t", "t", "-x", "100", "-y", "30")
    wait_for(shows("size 100x30"), "the new size")
    tmux("resize-window", "-t", "t", "-x", "80", "-y", "25")
    wait_for(shows("size 80x25"), "the old size again")
    tmux("send-keys", "-t", "t", "q")
    expect_restored("A", before, after, lambda s: s == 0)

    # Killed by SIGTERM and by SIGINT: restored, and the signal's usual status.
    for tag, sig, status in [("B", 15, 128 + 15), ("C", 2, 128 + 2)]:
        pid, before, after = start_demo(tag)
        os.kill(pid, sig)
        expect_restored(tag, before, after, lambda s, status=status: s == status)

    # Crashes (SIGSEGV, SIGABRT): restored before the crash is passed on.
    for tag, key in [("D", "s"), ("E", "a")]:
        pid, before, after = start_demo(tag)
        tmux("send-keys", "-t", "t", key)
        expect_restored(tag, before, after, lambda s: s != 0)

    # A terminal with 8 colours: bright foregrounds become bold, backgrounds lose brightness.
    pid, before, after = start_demo("F", prefix="TERM=screen ")
    expect_colours(1, 2, "Hello", 3, 4, bold=True, label="8 colours: yellow on blue")
    expect_colours(2, 8, "Grey", 0, 7, bold=False, label="8 colours: black on grey")
    expect_colours(2, 13, "Hi", 0, 3, label="8 colours: bright background")
    tmux("send-keys", "-t", "t", "q")
    expect_restored("F", before, after, lambda s: s == 0)


if __name__ == "__main__":
    try:
        main()
    except subprocess.CalledProcessError as e:
        CHECKS.fail(f"tmux failed: {e} {e.stderr}")
    except Exception as e:  # a step that cannot go on ends the test
        CHECKS.fail(f"stopped: {e!r}")
    finally:
        SERVER.kill()
        shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(CHECKS.report())
