#!/usr/bin/env python3
"""A program's system() inside veskor: the child gets the terminal in its normal mode (its
output on the terminal, a line typed to it read as a line, Ctrl+C going to it and not to
veskor), its exit status is system's result, the workbench comes back afterwards (after the
return prompt when the call is stepped over), and the terminal's modes after Exit are the ones
it had before.
Usage: veskor_child_tmux_test.py <veskor>."""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from veskor_terminal import Checks, VeskorTerminal  # noqa: E402

checks = Checks("veskor child")
check = checks.check


def program(command):
    quoted = command.replace("\\", "\\\\").replace('"', '\\"')
    return f"""#include <stdio.h>
#include <stdlib.h>

int main()
{{
	int r;

	printf("before the child\\n");
	r = system("{quoted}");
	printf("system returned %d\\n", r);
	return 0;
}}
"""


def run_to_prompt(vt, result):
    """F9, then the program's own output screen with its last line and the return prompt."""
    check(vt.wait_for(f"system returned {result}", timeout=15), f"system's result {result}:\n" + vt.dump())
    check(vt.wait_for("Press any key to return to Veskor..."), "the return prompt:\n" + vt.dump())
    check(vt.shows("before the child"), "the program's output before the child is on its screen")
    vt.keys("Space")
    check(vt.wait_for("Program terminated: code 0"), "the exit-code box:\n" + vt.dump())
    check(vt.shows("Veskor 4.1: child.c"), "the workbench is back behind the box:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Program terminated"), "the box closes")


def descendants(pid):
    out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
    found = [int(p) for p in out]
    for child in list(found):
        found += descendants(child)
    return found


def interrupt_job(vt):
    """What Ctrl+C on the terminal does to the job veskor runs in: SIGINT to veskor and to
    every process under it. (The pane's own shell has no job control and would take the
    signal too, so the key itself is not sent.)"""
    pid = vt.pid()
    if not check(pid is not None, "veskor runs"):
        return
    for p in [pid] + descendants(pid):
        try:
            os.kill(p, signal.SIGINT)
        except ProcessLookupError:
            pass


def normal_screen(vt):
    """The terminal's own screen while veskor has its alternate one up."""
    return vt.tmux("capture-pane", "-p", "-a", "-t", vt.session, check=False)


def leave(vt):
    vt.keys("M-x")
    status = vt.exit_status()
    check(status == 0, f"veskor ends with status 0 (got {status}); stderr: {vt.stderr()!r}")
    before, after = vt.stty()
    check(before is not None and before == after, f"the terminal's modes are as before: {before!r} / {after!r}")


def echo_and_status(vt):
    vt.write("child.c", program("echo hello-from-child; exit 3"))
    vt.start("child.c")
    vt.keys("F9")
    run_to_prompt(vt, 3)
    check(vt.alternate_on(), "the workbench has its own screen again")
    check("hello-from-child" in normal_screen(vt), "the child wrote on the terminal's own screen:\n"
          + normal_screen(vt))
    # That screen is there again after Exit.
    leave(vt)
    check(vt.wait_for("hello-from-child"), "the child's line on the terminal:\n" + vt.dump())


def line_input(vt):
    # The child reads a line: the terminal is in its normal mode, with echo, while it runs.
    vt.write("child.c", program("printf 'name? '; read x; echo got-$x; exit 5"))
    vt.start("child.c")
    vt.keys("F9")
    check(vt.wait_for("name?"), "the child's prompt on the terminal:\n" + vt.dump())
    vt.type("abc\n")
    run_to_prompt(vt, 5)
    leave(vt)
    check(vt.wait_for("name? abc"), "the typed line was echoed:\n" + vt.dump())
    check(vt.wait_for("got-abc"), "the child read the line:\n" + vt.dump())


def interrupt(vt):
    # Ctrl+C while the child runs ends the child; veskor goes on and system gives -1.
    vt.write("child.c", program("echo sleeping-child; sleep 60; exit 0"))
    vt.start("child.c")
    vt.keys("F9")
    check(vt.wait_for("sleeping-child"), "the child runs:\n" + vt.dump())
    interrupt_job(vt)
    run_to_prompt(vt, -1)
    leave(vt)


SYSTEM_LINE = 9  # r = system(...) in program()


def paused_on(vt, line):
    return vt.wait_for(lambda: vt.status_line().endswith(f"Line: {line:3d}  Column:  1")
                       and vt.shows("Veskor 4.1: child.c"), timeout=4)


def stepped(vt):
    # Stepped over, the command's line is followed by the return prompt; a key goes back to
    # the paused program, which then runs to its end.
    vt.write("child.c", program("echo stepped-child; exit 3"))
    vt.start("child.c")
    vt.keys("F7")  # into main
    for _ in range(SYSTEM_LINE):
        if paused_on(vt, SYSTEM_LINE):
            break
        vt.keys("F8")
    if not check(paused_on(vt, SYSTEM_LINE), f"paused on line {SYSTEM_LINE}:\n" + vt.dump()):
        return
    vt.keys("F8")
    check(vt.wait_for("Press any key to return to Veskor..."), "the prompt after the command:\n" + vt.dump())
    check("stepped-child" in normal_screen(vt), "the child wrote on the terminal's own screen")
    vt.keys("Space")
    check(paused_on(vt, SYSTEM_LINE + 1), "paused on the next line:\n" + vt.dump())
    vt.keys("F9")  # a run that goes on from a pause ends without the prompt
    check(vt.wait_for("Program terminated: code 0"), "the exit-code box:\n" + vt.dump())
    vt.keys("Enter")
    check(vt.wait_gone("Program terminated"), "the box closes")
    vt.keys("M-v", "o")
    check(vt.wait_for("system returned 3"), "system's result on the output screen:\n" + vt.dump())
    vt.keys("Space")
    check(vt.wait_for("Veskor 4.1: child.c"), "the workbench comes back")
    leave(vt)


def missing_shell(vt):
    # A command interpreter that is not there: system gives -1 at once.
    vt.write("child.c", program("exit 0"))
    vt.start("child.c", env={"COMSPEC": "/nonexistent/veskor-shell"})
    vt.keys("F9")
    run_to_prompt(vt, -1)
    leave(vt)


def main():
    with VeskorTerminal(sys.argv[1]) as vt:
        echo_and_status(vt)
        line_input(vt)
        interrupt(vt)
        stepped(vt)
        missing_shell(vt)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
