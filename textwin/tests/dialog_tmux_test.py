#!/usr/bin/env python3
"""Drives the demonstration's dialogs in a real terminal under tmux: a yes/no box answered
with Y and with N; the progress box counting, asking "Terminate process?" on Esc, going on
after No and stopping after Yes; the Open File dialog listing a real directory (one of its
sub-directories unreadable), walking into another and returning the chosen file; the Display
dialog changing the colour scheme; search and replace in the editor.
Usage: dialog_tmux_test.py <textwin_demo>."""
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

DEMO = sys.argv[1]
SERVER = TmuxServer("textwin-dialogs")
tmux = SERVER.run
CHECKS = Checks("textwin dialogs")
check = CHECKS.check


def screen():
    return SERVER.capture()


def wait_for(needle, timeout=10.0, present=True):
    return wait_until(lambda: (needle in screen()) == present, timeout, 0.1)


def key(name):
    SERVER.send_keys(None, name)
    time.sleep(0.6 if name == "Escape" else 0.15)


def percent():
    m = re.search(r"(\d+)%", screen())
    return int(m.group(1)) if m else -1


def make_tree():
    root = tempfile.mkdtemp(prefix="h-dialog-tree-")
    for name in ("notes.txt", "a.c", ".hidden", "src/main.c", "src/util.h", "docs/readme.txt"):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("x\n")
    os.chmod(os.path.join(root, "docs"), 0)
    return root


def file_dialog(root):
    key("F4")
    check(wait_for("Open File"), "F4 opens the file dialog")
    shown = screen()
    check(root in shown, "the path text shows the current directory")
    for name in ("a.c", "notes.txt", "..", "docs", "src", "C:"):
        check(name in shown, f"the lists show {name}")
    check(".hidden" not in shown, "hidden files are left out")
    key("M-d")           # the directory list
    key("Down")
    key("Down")          # "..", "docs", "src"
    key("Enter")
    check(wait_for(os.path.join(root, "src")), "choosing src walks into it")
    shown = screen()
    check("main.c" in shown and "util.h" in shown, "the file list shows src's files")
    key("M-i")           # the file list
    key("Enter")
    check(wait_for("Chosen: main.c"), "the chosen file is returned")
    key("Enter")
    check(wait_for("Chosen: main.c", present=False), "the notice closes")


def desktop_colours():
    raw = tmux("capture-pane", "-p", "-e").split("\n")
    return raw[22] if len(raw) > 22 else ""


def display():
    before = desktop_colours()
    key("F5")
    check(wait_for("Display"), "F5 opens the Display dialog")
    shown = screen()
    for label in ("Colors", "Color", "Mono", "Reverse", "Lines", "25", "43", "50", "Scroll bars"):
        check(label in shown, f"the Display dialog shows {label}")
    key("M-m")
    key("Enter")
    check(wait_for("Scroll bars", present=False), "OK closes the Display dialog")
    time.sleep(0.5)
    check(desktop_colours() != before, "the screen is redrawn in the mono scheme")


def search_replace(root):
    """A second run of the demo with an editor on a file: search, next match, replace all."""
    path = os.path.join(root, "words.txt")
    with open(path, "w") as f:
        f.write("one two three\nfour two\nTWO five\n")
    SERVER.kill()
    tmux("new-session", "-d", "-x", "80", "-y", "25", DEMO, path)
    check(wait_for("words.txt"), "the demo starts with an editor")
    key("F7")
    check(wait_for("Search Text"), "F7 opens the Search Text dialog")
    for c in "two":
        key(c)
    key("Enter")
    check(wait_for("Line 1 Col 5"), "the first match is found")
    key("F9")
    check(wait_for("Line 2 Col 6"), "F9 finds the next match")
    key("F9")
    check(wait_for("Line 3 Col 1"), "without match case TWO matches too")
    key("F9")
    check(wait_for("No match found"), "past the last match: No match found")
    key("Enter")
    key("C-Home")
    key("F8")
    check(wait_for("Replace Text"), "F8 opens the Replace Text dialog")
    for c in "two":
        key(c)
    key("Tab")
    for c in "2":
        key(c)
    key("M-e")           # replace every match
    key("Enter")
    check(wait_for("one 2 three"), "replace all replaces the first line's match")
    shown = screen()
    check("four 2" in shown and "2 five" in shown, "and every other match")
    check("two" not in shown.lower().replace("words.txt", ""), "no match is left")
    key("M-x")


def main():
    root = make_tree()
    tmux("new-session", "-d", "-x", "80", "-y", "25", "-c", root, DEMO)
    try:
        check(wait_for("Window Library Demo"), "the demo starts")

        for answer, told in (("y", "You answered Yes"), ("N", "You answered No")):
            key("F2")
            check(wait_for("Do you like dialog boxes?"), "the question is shown")
            shown = screen()
            check("Yes" in shown and "No" in shown, "the question has Yes and No buttons")
            key(answer)
            check(wait_for(told), f"{answer!r} answers: {told}")
            key("Enter")
            check(wait_for(told, present=False), "the notice closes")

        file_dialog(root)

        key("F3")
        check(wait_for("Counting to one hundred"), "the progress box opens")
        check(wait_for("1%"), "the bar counts")
        first = percent()
        time.sleep(1.0)
        check(percent() > first, "the bar goes on counting")
        key("Escape")
        check(wait_for("Terminate process?"), "Esc asks to terminate")
        held = percent()
        key("n")
        check(wait_for("Terminate process?", present=False), "No closes the question")
        time.sleep(1.0)
        check(percent() > held, "after No the work goes on")
        key("Escape")
        check(wait_for("Terminate process?"), "Esc asks again")
        key("y")
        check(wait_for("Stopped at"), "after Yes the work stops")
        check("Counting to one hundred" not in screen(), "the progress box is closed")
        key("Enter")
        check(wait_for("Stopped at", present=False), "the notice closes")

        display()

        key("M-x")
        wait_until(lambda: not tmux("list-sessions", check=False).strip(), 5.0, 0.1)
        check(not tmux("list-sessions", check=False).strip(), "Alt+X ends the demo")

        search_replace(root)
    finally:
        SERVER.kill()
        os.chmod(os.path.join(root, "docs"), 0o755)
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(CHECKS.report())


main()
