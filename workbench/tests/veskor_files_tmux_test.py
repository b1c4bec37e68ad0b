#!/usr/bin/env python3
"""Source files in a real terminal: a program typed (tabs included), saved through the Save As
dialog and Exit, is on disk byte for byte as typed; a file with tabs, carriage returns and
bytes 0x80-0xFF is saved back unchanged after an edit that is undone; Save as onto another
existing file asks "Filename in use. Replace it?" and No leaves both as they were; a file that
cannot be loaded whole is refused with a message, the busy indicator gone before it, and not
taken under its name.
Usage: veskor_files_tmux_test.py <veskor>."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor files")
check = checks.check

PROGRAM = "#include <stdio.h>\n\nint main()\n{\n\tint i;\n\tfor (i = 0; i < 3; i++)\n\t\tprintf(\"%d;\\n\", i);\n\treturn 0;\n}"


def title_is(vt, name):
    return vt.wait_for(lambda: vt.row(0).strip() == f"Veskor 4.1: {name}")


def save_as(vt, name):
    vt.keys("M-f")
    check(vt.wait_for("Save as..."), "the File menu")
    vt.keys("a")
    check(vt.wait_for("Save As"), "the Save As dialog:\n" + vt.dump())
    vt.type(name + "\n")


def exit_saying(vt, *answer):
    vt.keys("M-x")
    if answer:
        check(vt.wait_for("Text changed. Save it?"), "the question about changed text:\n" + vt.dump())
        vt.keys(*answer)
    status = vt.exit_status()
    check(status == 0, f"the exit status {status}; stderr {vt.stderr()!r}\n" + vt.dump())


def typed_program(vt):
    check(vt.start(), "veskor starts")
    vt.type(PROGRAM)
    check(vt.wait_for("printf(\"%d;\\n\", i);"), "the program on the screen:\n" + vt.dump())
    check(vt.row(9, 0, 20) == "║        printf(\"%d;", f"two tabs are eight columns: {vt.row(9)!r}")
    save_as(vt, "typed.c")
    check(title_is(vt, "typed.c"), "the title names the saved file:\n" + vt.dump())
    exit_saying(vt)
    # The editor gives the last line its newline, as it does every line typed.
    got = vt.read("typed.c") if os.path.exists(vt.path("typed.c")) else None
    check(got == (PROGRAM + "\n").encode(), f"the file as typed: {got!r}")


def bytes_kept(vt):
    data = bytes([0x2F, 0x2A, 0x20]) + bytes(range(0x80, 0x100)) + b" */\r\nint\ta;\t\t/* \x89\x8c\x7f */\r\nchar c = '\xae';"
    vt.write("high.c", data)
    check(vt.start("high.c"), "veskor starts on high.c")
    check(title_is(vt, "high.c"), "the title names high.c")
    # An edit undone: a character typed and deleted again, then Save.
    vt.keys("End")
    vt.type("z")
    vt.keys("BSpace")
    vt.keys("M-f")
    check(vt.wait_for("Save as..."), "the File menu")
    vt.keys("s")
    exit_saying(vt)
    check(vt.read("high.c") == data, f"every byte kept: {vt.read('high.c')!r}")


def replace_question(vt):
    vt.write("other.c", "int other;\n")
    vt.write("mine.c", "int mine;\n")
    check(vt.start("mine.c"), "veskor starts on mine.c")
    vt.keys("End")
    vt.type(" /* changed */")
    save_as(vt, "other.c")
    check(vt.wait_for("Filename in use. Replace it?"), "the question before replacing other.c:\n" + vt.dump())
    vt.keys("Right", "Enter")  # No
    check(vt.wait_gone("Filename in use"), "the question goes")
    check(title_is(vt, "mine.c"), "No keeps the old name")
    check(vt.read("other.c") == b"int other;\n", "No leaves other.c alone")
    check(vt.read("mine.c") == b"int mine;\n", "and saves nothing")
    exit_saying(vt, "Right", "Enter")
    check(vt.read("mine.c") == b"int mine;\n", "No to the last question leaves mine.c as it was")


def steady(vt, looks=12):
    """Whether the screen (without the clock) stays the same over a number of clock ticks."""
    first = vt.screen()[:-1]
    for _ in range(looks):
        time.sleep(0.1)
        if vt.screen()[:-1] != first:
            return False
    return True


def refused_loads(vt):
    vt.write("nul.c", b"int a;\0int b;\n")
    vt.write("large.c", ("x" * 99 + "\n") * 700)
    for name, message in (("nul.c", "nul.c holds NUL bytes and cannot be edited"),
                          ("large.c", "large.c is too large for the editor")):
        before = vt.read(name)
        check(vt.start(name, wait=False), f"veskor starts on {name}")
        check(vt.wait_for(message), f"the refusal of {name}:\n" + vt.dump())
        check(steady(vt), f"nothing moves under the refusal of {name} (the busy indicator is gone):\n" + vt.dump())
        vt.keys("Enter")
        check(vt.wait_gone(message), "the box goes")
        check(title_is(vt, "Untitled"), f"{name} is not taken under its name:\n" + vt.dump())
        vt.type("q")
        vt.keys("M-f")
        check(vt.wait_for("Save as..."), "the File menu")
        vt.keys("s")
        check(vt.wait_for("Save As"), "Save on the refused file asks for a name")
        vt.keys("Escape")
        exit_saying(vt, "Right", "Enter")
        check(vt.read(name) == before, f"{name} untouched")


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        return checks.run_steps(vt, (typed_program, bytes_kept, replace_question, refused_loads))


if __name__ == "__main__":
    sys.exit(main())
