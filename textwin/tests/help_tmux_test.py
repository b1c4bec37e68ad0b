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
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_server import run_keeping_server  # noqa: E402

DEMO, COMPILER = sys.argv[1], sys.argv[2]
SOCKET = f"textwin-help-{os.getpid()}"
FAILURES = []

SOURCE = """@topic NORMAL
A panel window
This window is a panel.
Read {.the second page|Second} next.
@topic Second
The second page
Nothing more here.
"""


def _tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True, text=True).stdout


def tmux(*args, **kw):
    return run_keeping_server(_tmux, args, kw)


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def screen():
    return tmux("capture-pane", "-p")


def wait_for(needle, timeout=10.0, present=True):
    end = time.time() + timeout
    while time.time() < end:
        if (needle in screen()) == present:
            return True
        time.sleep(0.1)
    return False


def key(name):
    tmux("send-keys", name)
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
        tmux("kill-server", check=False)
        shutil.rmtree(root, ignore_errors=True)
    if FAILURES:
        sys.exit(1)
    print("ok")


main()
