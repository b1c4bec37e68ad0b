#!/usr/bin/env python3
"""veskor ended any other way than by Exit keeps the unsaved text: after SIGTERM, a crash
signal (SIGSEGV), SIGINT and a hang-up, while editing or while a program runs, the text is in
NAME.save beside its file (veskor.save in the start directory for an untitled text), never
over the file or over a recovery file already there, and standard error says where. Nothing
is written when the text is saved or the user's Exit gave it up.
Usage: veskor_recovery_tmux_test.py <veskor>."""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor recovery file")
check = checks.check

LOOP = "main() { for (;;) ; }"


def killed_by(sig, status, stderr):
    """The status of a run that the signal ended (the sanitizers report a crash with 1)."""
    if sig == signal.SIGTERM or sig == signal.SIGINT:
        return status == 128 + sig
    return status == 128 + sig or ("Sanitizer" in stderr and status not in (None, 0))


def running(pid):
    """Whether the process is there and not a zombie waiting to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False


def later_pass(vt):
    """Waits until the clock shows a pass of the message loop later than the one on the screen
    now, so that the copy the earlier passes keep of the text has been taken."""
    clock = lambda: vt.row(vt.rows - 1, vt.cols - 8)
    before = clock()
    check(vt.wait_for(lambda: clock() != before, 10), f"the clock goes on:\n{vt.dump()}")


def edit(vt, name, text, run):
    """Starts veskor on name (None: untitled), types the text and, with run, starts it."""
    check(vt.start(*([name] if name else [])), f"veskor starts on {name}")
    vt.keys("C-End")
    vt.type(text)
    check(vt.wait_for(text.splitlines()[-1]), f"the typed text shows:\n{vt.dump()}")
    if run:
        vt.keys("F9")
        check(vt.wait_for(lambda: not vt.shows("Veskor 4.1")), f"the program runs:\n{vt.dump()}")
    else:
        later_pass(vt)


def signals(vt):
    # name, text in the file before, a recovery file already there, signal, a running program
    cases = [
        (None, None, None, signal.SIGTERM, False),
        ("hello.c", "int old;\n", None, signal.SIGSEGV, False),
        ("hello.c", "int old;\n", "an older recovery\n", signal.SIGTERM, False),
        ("loop.c", "", None, signal.SIGTERM, True),
        ("loop.c", "", None, signal.SIGSEGV, True),
        ("int.c", "", None, signal.SIGINT, False),
    ]
    for name, before, existing, sig, run in cases:
        what = f"{name or 'untitled'} {signal.Signals(sig).name}{' while running' if run else ''}"
        for leftover in os.listdir(vt.workdir):
            os.remove(vt.path(leftover))
        if name and before is not None:
            vt.write(name, before)
        if existing is not None:
            vt.write(f"{name}.save", existing)
        text = LOOP if run else "int kept = 1;"
        edit(vt, name, text, run)
        check(vt.signal(sig) is not None, f"{what}: the process")
        status = vt.exit_status(timeout=20)
        err = vt.stderr()
        check(killed_by(sig, status, err), f"{what}: ended by the signal (status {status}): {err!r}")
        target = f"{name}.save" if name else "veskor.save"
        if existing is not None:
            check(vt.read(target).decode() == existing, f"{what}: the recovery file there is left alone")
            target += ".1"
        check(os.path.exists(vt.path(target)), f"{what}: {target} is written: {os.listdir(vt.workdir)}")
        if os.path.exists(vt.path(target)):
            got = vt.read(target).decode("latin-1")
            check(got.startswith((before or "").rstrip("\n") + text), f"{what}: it holds the text: {got!r}")
        check(f"the unsaved text is in {vt.path(target)}" in err, f"{what}: standard error says where: {err!r}")
        if name and before is not None:
            check(vt.read(name).decode() == before, f"{what}: the file itself is unchanged")


def hang_up(vt):
    for leftover in os.listdir(vt.workdir):
        os.remove(vt.path(leftover))
    edit(vt, "hup.c", "int hung;", False)
    pid = vt.pid()
    vt.tmux("kill-session", "-t", vt.session, check=False)
    vt.session = None
    # The file is whole once veskor has ended.
    deadline = time.monotonic() + 30
    while pid is not None and time.monotonic() < deadline and running(pid):
        time.sleep(0.05)
    check(pid is not None and not running(pid), "veskor ends after the hang-up")
    check(os.path.exists(vt.path("hup.c.save")), f"after a hang-up the text is in hup.c.save: {os.listdir(vt.workdir)}")
    if os.path.exists(vt.path("hup.c.save")):
        got = vt.read("hup.c.save")
        check(got.startswith(b"int hung;"), f"the hang-up's recovery file holds the text: {got!r}")


def nothing_unsaved(vt):
    for leftover in os.listdir(vt.workdir):
        os.remove(vt.path(leftover))
    # Untouched, then saved, then given up at Exit: no recovery file in any of them.
    vt.write("same.c", "int same;\n")
    check(vt.start("same.c"), "veskor starts on an unchanged file")
    vt.signal(signal.SIGTERM)
    vt.exit_status(timeout=20)
    edit(vt, "saved.c", "int saved;", False)
    vt.keys("M-f")
    check(vt.wait_for("Save as"), "the File menu")
    vt.keys("s")
    check(vt.wait_for(lambda: os.path.exists(vt.path("saved.c"))), "Save writes the file")
    later_pass(vt)
    vt.signal(signal.SIGSEGV)
    vt.exit_status(timeout=20)
    edit(vt, "given.c", "int given;", False)
    vt.keys("M-x")
    check(vt.wait_for("Text changed. Save it?"), "Exit asks")
    vt.keys("n")
    check(vt.exit_status(timeout=20) == 0, "Exit with No ends veskor")
    left = [n for n in os.listdir(vt.workdir) if n.endswith(".save") or ".save." in n]
    check(left == [], f"nothing is written when nothing unsaved is left: {left}")


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        return checks.run_steps(vt, (signals, hang_up, nothing_unsaved))


if __name__ == "__main__":
    sys.exit(main())
