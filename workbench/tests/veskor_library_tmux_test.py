#!/usr/bin/env python3
"""The window library as the user meets it in veskor: letters typed right behind Ctrl+Ins,
Alt+Del and Alt+Backspace arrive; Alt+Space opens a dialog's system menu; after a click on a
dialog's empty area, and after a double click in a drop-down list, Tab, Shift+Tab and Enter
still work; a definition in help asked for with Enter stays until the next key; a help file
whose code tree is rooted at a byte gives no help, and veskor goes on.
Usage: veskor_library_tmux_test.py <veskor>."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor window library")
check = checks.check

PROGRAM = "main()\n{\n}\n"


def mouse(vt, *reports):
    """SGR mouse reports sent as one write, as a terminal sends them."""
    data = "".join(reports).encode()
    vt.tmux("send-keys", "-t", vt.session, "-H", *[f"{b:02x}" for b in data])
    time.sleep(0.3)


def press(x, y):
    return f"\x1b[<0;{x + 1};{y + 1}M"


def release(x, y):
    return f"\x1b[<0;{x + 1};{y + 1}m"


def find(vt, text):
    """(column, row) of the first place the text shows, None when it does not."""
    for y, line in enumerate(vt.screen()):
        at = line.find(text)
        if at >= 0:
            return at, y
    return None


def open_command_line(vt):
    vt.keys("M-o")
    check(vt.wait_for("Command line..."), "the Options menu:\n" + vt.dump())
    vt.keys("c")
    return check(vt.wait_for("Command line:"), "the Command line dialog:\n" + vt.dump())


def start(vt):
    vt.write("hello.c", PROGRAM)
    check(vt.start("hello.c"), "veskor starts on hello.c")
    check(vt.wait_for(lambda: vt.row(3)[1:].startswith("main()")), "the program in the editor:\n" + vt.dump())


def keys_behind_held_combinations(vt):
    start(vt)
    # Each combination and three letters in one write: the letters come right behind it.
    for combination, letters in (("C-Insert", "xyz"), ("M-DC", "qrs"), ("M-BSpace", "uvw")):
        vt.tmux("send-keys", "-t", vt.session, combination, *letters)
        time.sleep(0.3)
    check(vt.wait_for(lambda: vt.row(3)[1:].startswith("xyzqrsuvwmain()")),
          "the letters typed behind Ctrl+Ins, Alt+Del and Alt+Backspace are in the text:\n" + vt.dump())


def alt_space_system_menu(vt):
    start(vt)
    if not open_command_line(vt):
        return
    vt.keys("M-Space")
    check(vt.wait_for("Close [Ctrl+F4]"), "Alt+Space opens the dialog's system menu:\n" + vt.dump())
    check(vt.shows("Move") and vt.shows("Size"), "Move and Size in it:\n" + vt.dump())
    vt.keys("Escape")
    check(vt.wait_gone("Close [Ctrl+F4]"), "Esc closes the system menu")
    check(vt.shows("Command line:"), "the dialog stays:\n" + vt.dump())
    vt.keys("M-Space")
    check(vt.wait_for("Close [Ctrl+F4]"), "Alt+Space again:\n" + vt.dump())
    vt.keys("c")
    check(vt.wait_gone("Command line:"), "Close from the system menu closes the dialog:\n" + vt.dump())


def click_on_no_control(vt):
    start(vt)
    if not open_command_line(vt):
        return
    label = find(vt, "Command line:")
    # Two rows below the field, right of the label: inside the dialog, on no control.
    x, y = label[0] + 15, label[1] + 3
    check(vt.row(y, x - 2, x + 3).strip() == "", f"row {y} is empty there:\n" + vt.dump())
    mouse(vt, press(x, y), release(x, y))
    vt.keys("Tab", "BTab")
    vt.type("abc")
    vt.keys("Enter")
    check(vt.wait_gone("Command line:"), "after the click, Tab, Shift+Tab and Enter end the dialog with OK:\n" + vt.dump())
    if open_command_line(vt):
        check(vt.wait_for("abc"), "the text typed after the click was taken:\n" + vt.dump())
        vt.keys("Escape")
        check(vt.wait_gone("Command line:"), "Esc closes the dialog")


def open_printer_setup(vt):
    vt.keys("M-f")
    check(vt.wait_for("Printer setup..."), "the File menu:\n" + vt.dump())
    vt.keys("r")
    return check(vt.wait_for("Printer Setup"), "the Printer setup dialog:\n" + vt.dump())


def double_click_in_drop_down(vt):
    start(vt)
    # Com1 chosen from the keyboard first.
    if not open_printer_setup(vt):
        return
    vt.keys("Down")
    check(vt.wait_for("Com2"), "Down opens the port list:\n" + vt.dump())
    vt.keys("Down", "Down", "Down", "Enter")
    check(vt.wait_gone("Com2"), "Enter chooses from the list:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Printer Setup"), "Enter in the field ends the dialog with OK")
    # Lpt1, its line over the dialog's empty row, by a double click whose second press is held
    # a while: the passes made meanwhile see the button down where the list was.
    if not open_printer_setup(vt):
        return
    check(vt.wait_for("Port:   Com1"), "Com1 was taken:\n" + vt.dump())
    vt.keys("Down")
    check(vt.wait_for("Com2"), "the port list again:\n" + vt.dump())
    lpt1 = find(vt, "│Lpt1")
    if not check(lpt1 is not None, "Lpt1 in the list:\n" + vt.dump()):
        return
    x, y = lpt1[0] + 2, lpt1[1]
    mouse(vt, press(x, y), release(x, y), press(x, y))
    check(vt.wait_gone("Com2"), "the double click closes the list:\n" + vt.dump())
    time.sleep(0.5)
    mouse(vt, release(x, y))
    vt.keys("Tab")
    vt.keys("Enter")
    check(vt.wait_gone("Printer Setup"), "after the double click, Tab and Enter (on OK) end the dialog:\n" + vt.dump())
    if open_printer_setup(vt):
        check(vt.wait_for("Port:   Lpt1"), "the port chosen by the double click was taken:\n" + vt.dump())
        vt.keys("Escape")
        check(vt.wait_gone("Printer Setup"), "Esc closes the dialog")


def definition_from_the_keyboard(vt):
    start(vt)
    vt.keys("M-h")
    check(vt.wait_for("Help for help..."), "the Help menu:\n" + vt.dump())
    vt.keys("h")
    check(vt.wait_for("Using help"), "the help on help:\n" + vt.dump())
    vt.keys("Tab", "Tab", "Enter")
    word = "A word whose meaning is shown"
    check(vt.wait_for(word, timeout=10), "Enter on the definition shows it:\n" + vt.dump())
    time.sleep(1.0)
    check(vt.shows(word), "the definition stays while no key comes:\n" + vt.dump())
    vt.keys("Escape")
    check(vt.wait_gone(word), "the next key closes it:\n" + vt.dump())
    check(vt.shows("Using help"), "and only it: the help window stays:\n" + vt.dump())
    vt.keys("Escape")
    check(vt.wait_gone("Using help"), "Esc closes the help window")


# A help file of 36 bytes: one node, its root the letter A, and a topic T.
LEAF_ROOT_HELP = bytes([0x00, 0x00, 0x01, 0x01, 0x41, 0x00, 0x0a, 0x00, 0x0d, 0x00, 0x01, 0x00,
                        0x01, 0x00, 0x54, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x01, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0a, 0x00, 0x00, 0x00])


def damaged_help_file(vt):
    help_file = os.path.join(vt.bindir, "Veskor.hlp")
    os.remove(help_file)
    with open(help_file, "wb") as f:
        f.write(LEAF_ROOT_HELP)
    vt.write("t.c", "T\n")
    check(vt.start("t.c"), "veskor starts beside the damaged help file")
    vt.keys("F1")
    vt.type("x")
    check(vt.wait_for(lambda: vt.row(3)[1:].startswith("xT")), "after F1 on T the editor still takes keys:\n" + vt.dump())
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), "Alt+X asks about the changed text:\n" + vt.dump())
    vt.keys("Right", "Enter")
    status = vt.exit_status()
    check(status == 0, f"veskor ends with status 0, not {status}; stderr {vt.stderr()!r}")


def main():
    steps = (keys_behind_held_combinations, alt_space_system_menu, click_on_no_control, double_click_in_drop_down,
             definition_from_the_keyboard, damaged_help_file)
    if len(sys.argv) > 2:  # one step by name
        steps = [s for s in steps if s.__name__ == sys.argv[2]]
    with VeskorTerminal(sys.argv[1]) as vt:
        return checks.run_steps(vt, steps)


if __name__ == "__main__":
    sys.exit(main())
