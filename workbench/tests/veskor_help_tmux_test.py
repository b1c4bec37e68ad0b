#!/usr/bin/env python3
"""Help in veskor as the user asks for it: F1 on a word of the program (a library function, a
directive with its "#", a header name), F1 on a menu title and on a command of an open menu,
the Help menu's commands, a link followed with Tab and Enter and Back to where it came from,
F1 on a dialog's field and its Help button.
Usage: veskor_help_tmux_test.py <veskor>."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor help")
check = checks.check

PROGRAM = '#include <stdio.h>\nmain()\n{\n    printf("hi\\n");\n}\n'


def close_help(vt, text):
    vt.keys("Escape")
    check(vt.wait_gone(text), f"Esc closes the help window ({text}):\n" + vt.dump())


def help_shows(vt, what, title, line):
    """The help window is up with the topic's title in its frame and one of its lines."""
    check(vt.wait_for(title), f"{what}: the help window titled {title!r}:\n" + vt.dump())
    check(vt.shows(line), f"{what}: the topic's text {line!r}:\n" + vt.dump())


def words_of_the_program(vt):
    # The editor starts at line 1, column 1: the "#include" under the cursor.
    vt.keys("F1")
    help_shows(vt, "F1 on #include", "The #include directive", "Directive:")
    close_help(vt, "Directive:")

    # "stdio.h" in the same line: the header's topic, its "." part of the word.
    vt.keys(*["Right"] * 11)
    check(vt.wait_for(lambda: vt.status_line().endswith("Column: 12")), "the cursor in stdio.h: " + vt.status_line())
    vt.keys("F1")
    help_shows(vt, "F1 on stdio.h", "The header stdio.h", "Streams: FILE *")
    close_help(vt, "Streams: FILE *")

    # main has no topic of its own: the editor's help, the topic Veskor.
    vt.keys("Down", "Home")
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   2  Column:  1")), "the cursor on main: " + vt.status_line())
    vt.keys("F1")
    help_shows(vt, "F1 on main", "Veskor", "on any")
    close_help(vt, "on any")

    # printf on line 4; the cursor inside the word.
    vt.keys("Down", "Down", "Home", *["Right"] * 6)
    check(vt.wait_for(lambda: vt.status_line().endswith("Line:   4  Column:  7")), "the cursor in printf: " + vt.status_line())
    vt.keys("F1")
    help_shows(vt, "F1 on printf", "printf", "Prototype:  int printf(")
    close_help(vt, "Prototype:  int printf(")


def menus(vt):
    # F1 on the menu bar asks for the active title.
    vt.keys("F10")
    vt.keys("Right", "Right", "Right")  # File, Edit, View, Run
    vt.keys("F1")
    help_shows(vt, "F1 on the Run title", "The Run menu", "Run the program, step through it, stop it.")
    close_help(vt, "Run the program, step through it")
    vt.keys("Escape")

    # F1 in an open menu asks for the chosen command's help name: Step over, an inactive item.
    vt.keys("M-r")
    check(vt.wait_for("Step over"), "the Run menu opens:\n" + vt.dump())
    vt.keys("Down", "Down")
    vt.keys("F1")
    help_shows(vt, "F1 on Step over", "Step over (Run menu, F8)", "Like Step, but the functions called")
    close_help(vt, "Like Step, but the functions called")
    vt.keys("Escape")
    check(vt.wait_gone("Step over"), "Esc closes the Run menu")

    # The cascade: Options, Tabs, 8 tab stops.
    vt.keys("M-o")
    check(vt.wait_for("Tabs ("), "the Options menu")
    vt.keys("t")
    check(vt.wait_for("8 tab stops"), "the Tabs cascade")
    vt.keys("Down", "Down", "Down", "F1")
    help_shows(vt, "F1 on 8 tab stops", "8 tab stops (Options menu, Tabs)", "A tab stop every 8 columns.")
    close_help(vt, "A tab stop every 8 columns.")
    vt.keys("Escape", "Escape")
    check(vt.wait_gone("8 tab stops"), "the menus close")


def help_menu(vt):
    # Keys help, then its first link (F2's breakpoint) by Tab and Enter, and Back.
    vt.keys("M-h")
    check(vt.wait_for("Keys help..."), "the Help menu")
    vt.keys("k")
    help_shows(vt, "Keys help", "Keys", "Alt+F6    switch between the editor and the watch window")
    vt.keys("Tab", "Enter")
    help_shows(vt, "the link of F2", "Breakpoint on/off (Debug menu, F2)", "A 26th breakpoint is refused")
    vt.keys("M-b")
    check(vt.wait_for("Alt+F6    switch between the editor"), "Back returns to the keys:\n" + vt.dump())
    close_help(vt, "Alt+F6    switch between the editor")

    vt.keys("M-h")
    check(vt.wait_for("Help index..."), "the Help menu again")
    vt.keys("i")
    help_shows(vt, "Help index", "Help Index", "Running and debugging a program")
    close_help(vt, "Running and debugging a program")


def dialogs(vt):
    # F1 in a dialog asks for the focused field's help name; its Help button for the dialog's.
    vt.keys("M-o")
    check(vt.wait_for("Memory"), "the Options menu")
    vt.keys("m")
    check(vt.wait_for("Memory Options"), "the Memory Options dialog:\n" + vt.dump())
    vt.keys("F1")
    help_shows(vt, "F1 on the first limit", "Program size", "Bytes for the program in its coded form")
    close_help(vt, "Bytes for the program in its coded form")
    check(vt.shows("Unused heap:"), "the dialog stays after help:\n" + vt.dump())
    vt.keys("M-h")
    help_shows(vt, "the Help button", "Memory Options", "A larger number keeps only")
    close_help(vt, "A larger number keeps only")
    vt.keys("Escape")
    check(vt.wait_gone("Unused heap:"), "Esc closes the dialog")

    vt.keys("M-f")
    check(vt.wait_for("Printer setup..."), "the File menu")
    vt.keys("r")
    check(vt.wait_for("Printer Setup"), "the Printer Setup dialog:\n" + vt.dump())
    vt.keys("F1")
    help_shows(vt, "F1 on the port", "Port", "Com1 to Com4")
    close_help(vt, "Com1 to Com4")
    vt.keys("Escape")
    check(vt.wait_gone("Printer Setup"), "Esc closes the dialog")


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        vt.write("prog.c", PROGRAM)
        if not check(vt.start("prog.c"), "veskor starts:\n" + vt.dump()):
            return checks.report()
        check(vt.wait_for("Veskor 4.1: prog.c"), "the title names the file")
        words_of_the_program(vt)
        menus(vt)
        help_menu(vt)
        dialogs(vt)
        vt.keys("M-x")
        status = vt.exit_status()
        check(status == 0, f"veskor ends with status 0 (got {status}); stderr: {vt.stderr()!r}")
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
