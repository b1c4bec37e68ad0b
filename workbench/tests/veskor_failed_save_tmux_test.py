#!/usr/bin/env python3
"""A save that fails leaves the old file and the edited text as they were and says so: the
file's directory made read-only (skipped as root, whom it does not stop), and the directory
replaced by a plain file (which stops everyone). Exit with the text unsaved after a failed
save keeps veskor open; once the directory is back, the save goes through. An Exit called off by cancelling its save leaves no trace: the next Run
runs as usual and veskor stays.
Usage: veskor_failed_save_tmux_test.py <veskor>."""
import os
import shutil
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal, is_root  # noqa: E402

checks = Checks("veskor failed save")
check = checks.check
OLD = b"int old;\n"


def save(vt):
    vt.keys("M-f")
    check(vt.wait_for("Save as..."), "the File menu")
    vt.keys("s")


def error_box(vt, reason):
    ok = vt.wait_for(f"Cannot save prog.c: {reason}") and vt.shows("The file on disk is unchanged.")
    check(ok, f"the error box says why ({reason}):\n" + vt.dump())
    vt.keys("Enter")
    vt.wait_gone("Cannot save")


def still_edited(vt):
    check(vt.wait_for(lambda: vt.row(3).startswith("║int old; /* new */")), f"the edited text stays: {vt.row(3)!r}")
    check(vt.row(0).strip() == "Veskor 4.1: prog.c", f"the name stays: {vt.row(0)!r}")


def scenario(vt, what, break_it, mend, reason):
    sub = vt.path(what)
    os.makedirs(sub)
    with open(os.path.join(sub, "prog.c"), "wb") as f:
        f.write(OLD)
    check(vt.start(f"{what}/prog.c"), f"{what}: veskor starts")
    vt.keys("End")
    vt.type(" /* new */")
    moved = break_it(sub)
    save(vt)
    error_box(vt, reason)
    still_edited(vt)
    # Exit: Yes to the question, the save fails again, and veskor stays with the text.
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), f"{what}: the question at Exit")
    vt.keys("Enter")
    error_box(vt, reason)
    check(vt.exit_status(timeout=1.5) is None, f"{what}: veskor stays open after the failed save")
    still_edited(vt)
    mend(sub, moved)
    with open(os.path.join(sub, "prog.c"), "rb") as f:
        check(f.read() == OLD, f"{what}: the old file is intact")
    check(sorted(os.listdir(sub)) == ["prog.c"], f"{what}: no file is left behind: {os.listdir(sub)}")
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), f"{what}: the question again")
    vt.keys("Enter")
    check(vt.exit_status() == 0, f"{what}: Exit after the save:\n" + vt.dump())
    with open(os.path.join(sub, "prog.c"), "rb") as f:
        got = f.read()
    check(got == b"int old; /* new */\n", f"{what}: the text saved once the directory is back: {got!r}")


def read_only(sub):
    os.chmod(sub, stat.S_IRUSR | stat.S_IXUSR)


def writable(sub, _):
    os.chmod(sub, stat.S_IRWXU)


def replaced_by_file(sub):
    moved = sub + ".away"
    os.rename(sub, moved)
    with open(sub, "w") as f:
        f.write("not a directory\n")
    return moved


def put_back(sub, moved):
    os.remove(sub)
    os.rename(moved, sub)


def cancelled_exit(vt):
    """Exit while paused stops the program; its save cancelled, the workbench stays, and the
    next Run ends with the return prompt and the exit code, never with an Exit of its own."""
    check(vt.start(), "cancelled exit: veskor starts")
    vt.type("int main() { return 4; }")
    vt.keys("F7")
    check(vt.wait_for(lambda: "Line:   1" in vt.status_line()), "F7 pauses on line 1")
    vt.keys("M-x")
    check(vt.wait_for("Program terminated: code 0"), "Exit stops the paused program:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_for("Text changed. Save it?"), "then asks about the text")
    vt.keys("Enter")
    check(vt.wait_for("Save As"), "Yes asks for a name")
    vt.keys("Escape")
    check(vt.wait_gone("Save As"), "Esc cancels the save")
    check(vt.exit_status(timeout=1.5) is None, "veskor stays open")
    vt.keys("F9")
    check(vt.wait_for("Press any key to return to Veskor..."), "Run ends with the return prompt:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_for("Program terminated: code 4"), "then the exit code:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Program terminated"), "the box closes")
    check(not vt.shows("Text changed. Save it?"), "no question of an Exit nobody asked for:\n" + vt.dump())
    check(vt.exit_status(timeout=1.5) is None, "veskor stays open after the run")
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), "Exit asks again")
    vt.keys("Tab", "Enter")
    check(vt.exit_status() == 0, "No ends veskor")


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        cancelled_exit(vt)
        scenario(vt, "gone", replaced_by_file, put_back, "Not a directory")
        if not is_root():
            scenario(vt, "locked", read_only, writable, "Permission denied")
        else:
            print("the read-only directory does not stop root: that case is skipped")
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
