#!/usr/bin/env python3
"""The help window in a real terminal: a copy of textwin_demo beside a help file compiled from
a small source; F1 on a window shows its topic, Tab and Enter follow a link, Back returns and
Esc closes. Usage: help_tmux_test.py <textwin_demo> <help_compiler>."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO, COMPILER = sys.argv[1], sys.argv[2]
SERVER = TmuxServer("textwin-help")
tmux = SERVER.run
CHECKS = Checks("textwin help window")
check = CHECKS.check

SOURCE = """@topic NORMAL
A panel window
This window is a panel.
Read {.the second page|Second} next.
@topic Second
The second page
Nothing more here.
"""


def screen():
    return SERVER.capture()


def wait_for(needle, timeout=10.0, present=True):
    return wait_until(lambda: (needle in screen()) == present, timeout, 0.1)


def key(name):
    SERVER.send_keys(None, name)
    time.sleep(0.2)


def main():
    root = tempfile.mkdtemp(prefix="textwin-help-")
    try:
        demo = os.path.join(root, "textwin_demo")
        shutil.copy(DEMO, demo)
        source = os.path.join(root, "help.txt")
        with open(source, "w") as f:
            f.write(SOURCE)
        subprocess.run([COMPILER, source, os.path.join(root, "Veskor.hlp")], check=True)
        tmux("new-session", "-d", "-x", "80", "-y", "25", "-c", root, demo)
        check(wait_for("One"), "the demo starts")
        key("F1")
        check(wait_for("A panel window"), "F1 shows the topic of the window's class")
        shown = screen()
        check("This window is a panel." in shown, "the topic's text is shown")
        check("the second page" in shown and "<Second>" not in shown, "the link shows without its target")
        for label in ("Close", "Back", "Prev", "Next"):
            check(label in shown, f"the help box has its {label} button")
        key("Tab")
        key("Enter")
        check(wait_for("The second page"), "Tab and Enter follow the link")
        check(wait_for("Nothing more here."), "the linked topic's text is shown")
        key("M-b")
        check(wait_for("This window is a panel."), "Back returns to the first topic")
        key("Escape")
        check(wait_for("A panel window", present=False), "Esc closes the help box")
        check("Tab      next window" in screen(), "the window under the help box comes back")
    finally:
        SERVER.kill()
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(CHECKS.report())


main()
