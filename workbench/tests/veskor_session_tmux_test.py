#!/usr/bin/env python3
"""veskor's life in the terminal: the configuration file written at Exit beside the
executable and read at the next start (a tab width chosen, then seen after a restart); the
terminal given back as it was (stty -g, the alternate screen) after Exit, SIGTERM, a crash
signal (SIGSEGV) and the DOS shell command, where the shell itself runs on the normal
terminal. Usage: veskor_session_tmux_test.py <veskor>."""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor session")
check = checks.check
CONFIG_BYTES = 242


def choose_tabs(vt, digit):
    vt.keys("M-o")
    check(vt.wait_for("Tabs ("), "the Options menu")
    vt.keys("t")
    check(vt.wait_for(f"{digit} tab stops"), "the Tabs cascade")
    vt.keys(digit)
    vt.wait_gone("tab stops")


def options_shows(vt, text):
    vt.keys("M-o")
    ok = vt.wait_for(text)
    vt.keys("Escape")
    vt.wait_gone("Command line...")
    return ok


def restored(vt, what):
    """The terminal's mode and screen after veskor ended as before it started."""
    before, after = vt.stty()
    check(before is not None and before == after, f"{what}: stty -g before {before!r}, after {after!r}")
    check(not vt.alternate_on(), f"{what}: the alternate screen is left")


def configuration(vt):
    config = os.path.join(vt.bindir, "Veskor.cfg")
    check(vt.start(), "veskor starts")
    check(options_shows(vt, "Tabs (4)"), "the default tab width")
    choose_tabs(vt, "8")
    vt.keys("M-x")
    check(vt.exit_status() == 0, "Exit ends with status 0")
    restored(vt, "Exit")
    check(os.path.exists(config) and os.path.getsize(config) == CONFIG_BYTES,
          "the configuration file is written beside the executable at Exit")

    check(vt.start("tabs.c"), "veskor starts again")
    check(options_shows(vt, "Tabs (8)"), "the tab width chosen before is read back:\n" + vt.dump())
    vt.write("tabs.c", "")
    vt.type("\tx")
    check(vt.wait_for(lambda: vt.row(3, 0, 11) == "║        x "), f"a tab is 8 columns: {vt.row(3)!r}")
    choose_tabs(vt, "2")
    check(vt.wait_for(lambda: vt.row(3, 0, 5) == "║  x "), f"changing the width lays the text out again: {vt.row(3)!r}")
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), "the question")
    vt.keys("Enter")
    check(vt.exit_status() == 0, "Exit after Save")
    check(vt.read("tabs.c") == b"\tx\n", f"the tab saved as a tab: {vt.read('tabs.c')!r}")
    check(vt.start(), "a third start")
    check(options_shows(vt, "Tabs (2)"), "the width changed in the second run is read back")
    vt.keys("M-x")
    vt.exit_status()


def signals(vt):
    for sig, name in ((signal.SIGTERM, "SIGTERM"), (signal.SIGSEGV, "SIGSEGV")):
        check(vt.start(), f"veskor starts before {name}")
        vt.type("unsaved")
        check(vt.alternate_on(), f"{name}: veskor runs on the alternate screen")
        check(vt.signal(sig) is not None, f"{name}: the process")
        status = vt.exit_status()
        # Under the sanitizers a crash signal is reported by them, with status 1.
        sanitized = "Sanitizer" in vt.stderr()
        check(status == 128 + sig or (sanitized and status not in (None, 0)),
              f"{name}: veskor ends by the signal (status {status})")
        restored(vt, name)


def dos_shell(vt):
    inside = os.path.join(vt.root, "stty-inside")
    banner = "To return to Veskor, execute the DOS exit command."
    check(vt.start(env={"COMSPEC": "/bin/sh"}), "veskor starts before the DOS shell")
    vt.keys("M-f")
    check(vt.wait_for("DOS"), "the File menu")
    vt.keys("d")
    check(vt.wait_for(banner), "the DOS shell's notice:\n" + vt.dump())
    # The shell's prompt goes to veskor's standard error, a file here; what the user types
    # shows where the prompt would start.
    vt.type("echo typed")
    check(vt.wait_for("echo typed"), "the typed command shows:\n" + vt.dump())
    rows = [r.rstrip() for r in vt.screen()]
    at = next((i for i, r in enumerate(rows) if banner in r), None)
    check(at is not None and rows[at].endswith(banner) and at + 1 < len(rows) and rows[at + 1] == "echo typed",
          "the shell's line starts below the notice:\n" + vt.dump())
    vt.type("\n")
    check(not vt.alternate_on(), "the shell runs on the normal screen")
    vt.type(f"stty -g >{inside}; exit\n")
    check(vt.wait_for("Veskor 4.1: Untitled"), "the workbench comes back after exit:\n" + vt.dump())
    check(vt.alternate_on(), "and takes the alternate screen again")
    before, _ = vt.stty()
    got = open(inside).read().strip() if os.path.exists(inside) else None
    check(got == before, f"the shell saw the terminal as it was: {got!r} vs {before!r}")
    vt.keys("M-x")
    check(vt.exit_status() == 0, "Exit after the shell")
    restored(vt, "the DOS shell and Exit")


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        return checks.run_steps(vt, (configuration, signals, dos_shell))


if __name__ == "__main__":
    sys.exit(main())
