#!/usr/bin/env python3
"""Drives textwin_demo in tmux through the terminal's life: resizes (larger, smaller, below
80 x 25 and back), a start on a terminal that is too small, TERM=dumb and TERM=vt100, a split
escape sequence with ESCDELAY, SIGTSTP and SIGCONT from a shell with job control, and a hang-up
while SIGHUP is ignored. Usage: demo_terminal_test.py <textwin_demo> [step...]"""
import os
import signal
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="textwin-life-")
CONF = os.path.join(WORK, "tmux.conf")
SERVER = TmuxServer("textwin-life", conf=CONF, utf8=True, env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
tmux = SERVER.run
TITLE = "Window Library Demo"
NOTICE = "Please make it at least 80 x 25."
CHECKS = Checks("terminal life test")
check = CHECKS.check


def screen(target="t"):
    return SERVER.capture(target, check=False).split("\n")


def shows(text, target="t"):
    return any(text in line for line in screen(target))


def wait_for(predicate, what, timeout=10.0):
    if wait_until(predicate, timeout):
        return True
    CHECKS.fail(f"timed out waiting for {what}; screen:\n" + "\n".join(screen()))
    return False


def flags():
    return tmux("display-message", "-p", "-t", "t",
                "#{mouse_any_flag} #{mouse_sgr_flag} #{alternate_on} #{cursor_flag}").strip()


def run(command):
    tmux("send-keys", "-t", "t", "clear; " + command, "Enter")


def resize(cols, rows):
    tmux("resize-window", "-t", "t", "-x", str(cols), "-y", str(rows))


def status_line(tag):
    # Only "tag=N": the typed command, wrapped on a narrow terminal, can put "tag=$?" at the
    # start of a line too.
    for line in screen():
        if re.fullmatch(re.escape(tag) + r"=\d+", line.strip()):
            return line.strip()
    return None


def ended(tag):
    return lambda: status_line(tag) is not None


def demo_pid():
    """The shell's child that runs the demo: a live process whose executable is the demo
    (not the shell's fork before it runs the demo, nor an earlier demo that is ending)."""
    shell = SERVER.pane_format("t", "#{pane_pid}")
    demo = os.path.realpath(DEMO)

    def find():
        out = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout
        for pid in map(int, out.split()):
            try:
                with open(f"/proc/{pid}/stat") as f:
                    live = f.read().rsplit(")", 1)[1].split()[0] != "Z"
                if live and os.path.realpath(f"/proc/{pid}/exe") == demo:
                    return pid
            except OSError:
                continue
        return None

    found = []
    wait_for(lambda: found.append(find()) or found[-1] is not None, "the demo's process")
    return found[-1]


def frame_corners():
    return sum(line.count("╔") + line.count("┌") for line in screen())


def focused_title():
    for line in screen():
        for name in ("One", "Two", "Three"):
            at = line.find(f" {name} ")
            if at >= 0 and "╔" in line[:at] and "╗" in line[at:]:
                left = line.rfind("╔", 0, at)
                if "┌" not in line[left:at] and "┐" not in line[left:at]:
                    return name
    return None


def quit_demo(tag, expect="0"):
    tmux("send-keys", "-t", "t", "M-x")
    if wait_for(ended(tag), f"{tag}: the demo to end"):
        check(status_line(tag) == f"{tag}={expect}", f"{tag}: exit status {status_line(tag)}")


def process_gone(pid):
    def gone():
        try:
            with open(f"/proc/{pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "Z"
        except OSError:  # reaped before or while it was read
            return True
    return gone


def resizes():
    run(f'"{DEMO}"; echo resize=$?')
    if not wait_for(lambda: shows(TITLE), "the demo to start"):
        return
    resize(120, 40)
    wait_for(lambda: len(screen()[38]) >= 120 and screen()[38][119] == "░" and screen()[39].startswith(" F1=Help"),
             "the desktop to fill 120 x 40 above the status bar")
    wait_for(lambda: frame_corners() == 3, "three frames after growing")
    check(TITLE in screen()[0] and screen()[0].index(TITLE) > 40, "the title is centred on the wider screen")
    resize(90, 28)
    wait_for(lambda: len(screen()[26]) >= 90 and screen()[26][89] == "░" and screen()[27].startswith(" F1=Help"),
             "the desktop to fill 90 x 28 above the status bar")
    wait_for(lambda: frame_corners() == 3, "three frames after shrinking")
    resize(120, 40)
    wait_for(lambda: len(screen()[38]) >= 120 and screen()[38][119] == "░", "the desktop to fill 120 x 40 again")
    wait_for(lambda: frame_corners() == 3, "no ghost frames after shrinking and growing")
    before = focused_title()
    resize(60, 20)
    wait_for(lambda: shows(NOTICE), "the notice on a 60 x 20 terminal")
    check(shows("The terminal is 60 x 20."), "the notice names the size")
    tmux("send-keys", "-t", "t", "Tab")  # unseen: not for the program
    time.sleep(1.0)
    resize(80, 25)
    wait_for(lambda: shows(TITLE), "the program again at 80 x 25")
    wait_for(lambda: not shows(NOTICE), "the notice to go")
    check(focused_title() == before, f"keys typed under the notice do not reach the program: {before} {focused_title()}")
    check(frame_corners() == 3, f"three frames at 80 x 25: {frame_corners()}")
    quit_demo("resize")


def small_start():
    resize(70, 20)
    time.sleep(0.3)
    run(f'"{DEMO}" < /dev/null; echo small=$?')
    if wait_for(ended("small"), "the demo to refuse a small terminal without a keyboard"):
        check(status_line("small") == "small=1", f"exit status {status_line('small')}")
        check(shows("textwin_demo: the terminal is 70 x 20: at least 80 x 25 is needed"), "the message")
    run(f'"{DEMO}"; echo waited=$?')
    wait_for(lambda: shows(NOTICE), "the notice at start")
    check(not shows(TITLE), "the program is not shown on a small terminal")
    resize(80, 25)
    wait_for(lambda: shows(TITLE), "the program once the terminal is large enough")
    quit_demo("waited")


def terminal_types():
    run(f'TERM=dumb "{DEMO}"; echo dumb=$?')
    if wait_for(ended("dumb"), "the demo to refuse TERM=dumb"):
        check(status_line("dumb") == "dumb=1", f"TERM=dumb exit status {status_line('dumb')}")
        check(shows("cursor addressing"), "the message says why")
    run(f'TERM=vt100 "{DEMO}"; echo vt100=$?')
    if not wait_for(lambda: shows(TITLE), "the demo on vt100"):
        return
    quit_demo("vt100")
    wait_for(lambda: not shows(TITLE) and not any(c in "".join(screen()) for c in "░═║"),
             "vt100 (no alternate screen): the program's screen to be cleared on exit")


def escape_delay():
    run(f'ESCDELAY=3000 "{DEMO}"; echo esc=$?')
    if not wait_for(lambda: shows(TITLE), "the demo with ESCDELAY"):
        return
    tmux("send-keys", "-t", "t", "Escape")
    time.sleep(0.5)
    tmux("send-keys", "-t", "t", "-l", "[21~")  # the rest of F10, half a second late
    wait_for(lambda: shows(TITLE) and shows("Command interpreter, tab stops, quit"),
             "a split escape sequence to be one key (F10 opens the menu bar), not Esc")
    quit_demo("esc")


def stop_and_continue():
    run(f'"{DEMO}"')
    if not wait_for(lambda: shows(TITLE), "the demo before SIGTSTP"):
        return
    check(flags().split()[:3] == ["1", "1", "1"], f"modes while running: {flags()}")
    pid = demo_pid()
    check(pid is not None, "the demo's process")
    if pid is None:
        return
    os.kill(pid, signal.SIGTSTP)
    wait_for(lambda: shows("Stopped"), "the shell to report the stop")
    wait_for(lambda: flags() == "0 0 0 1", "mouse, alternate screen and cursor to be given back while stopped")
    tmux("send-keys", "-t", "t", "fg", "Enter")
    wait_for(lambda: shows(TITLE), "the screen drawn again after SIGCONT")
    wait_for(lambda: flags().split()[:3] == ["1", "1", "1"], "the modes to be taken again")
    wait_for(lambda: frame_corners() == 3, "the windows back")
    tmux("send-keys", "-t", "t", "M-x")
    wait_for(process_gone(pid), "the demo to end after it was continued")


def hang_up():
    tmux("new-session", "-d", "-s", "hup", "-x", "80", "-y", "25", f"sh -c 'trap \"\" HUP; exec \"{DEMO}\"'")
    if not wait_for(lambda: shows(TITLE, "hup"), "the demo in its own session"):
        return
    pid = int(SERVER.pane_format("hup", "#{pane_pid}"))
    tmux("kill-session", "-t", "hup")
    if not wait_for(process_gone(pid), "the demo to end after its terminal hung up"):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def main():
    with open(CONF, "w") as f:
        f.write('set -g default-terminal "tmux-256color"\n')
    tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "env PS1='$ ' bash --norc --noprofile -i")
    wait_for(lambda: any(line.strip() for line in screen()), "the shell prompt")
    steps = (resizes, small_start, terminal_types, escape_delay, stop_and_continue, hang_up)
    for step in [s for s in steps if len(sys.argv) < 3 or s.__name__ in sys.argv[2:]]:
        before = len(CHECKS.failures)
        step()
        if len(CHECKS.failures) > before:
            print(f"{step.__name__}: failed")
        resize(80, 25)


if __name__ == "__main__":
    try:
        main()
    except subprocess.CalledProcessError as e:
        CHECKS.fail(f"tmux failed: {e} {e.stderr}")
    except Exception as e:  # a step that cannot go on ends the test
        import traceback
        CHECKS.fail(f"stopped: {e!r} {traceback.format_exc()}")
    finally:
        SERVER.kill()
    sys.exit(CHECKS.report())
