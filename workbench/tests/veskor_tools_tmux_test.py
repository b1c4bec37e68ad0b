"""veskor in a real terminal: the function history and list of a paused program moving the
cursor to a definition, the Memory Options kept across a restart and enforced by the next
run, and printing the edited text to a file named by VESKOR_LPT1 (500 lines too, with veskor
idle afterwards)."""
import os
import sys
import time

from veskor_terminal import Checks, VeskorTerminal

CALLS = """int f(int x) {
    return x + 1;
}
int g(int y) {
    return f(y) * 2;
}
int main() {
    int r;
    r = g(3);
    return r;
}
"""

DEEP = """int depth(int n) {
    if (n == 0)
        return 0;
    return n + depth(n - 1);
}
int main() {
    return depth(100) == 5050 ? 7 : 1;
}
"""

PRINTED = "ab\tc\nx\n"

# The dialogs are centred on the 80 x 25 screen: the function dialog (32 wide, 15 high) has
# its list's first line at row 8, column 27.
LIST_ROW, LIST_COLUMN = 8, 27


def list_lines(vt, count):
    return [vt.row(LIST_ROW + i, LIST_COLUMN, LIST_COLUMN + 26).rstrip() for i in range(count)]


def step_to_line(vt, line):
    for _ in range(12):
        if f"Line: {line:3d}" in vt.status_line():
            return True
        vt.keys("F7")
        vt.wait_for(lambda: "Line:" in vt.status_line(), timeout=3)
    return f"Line: {line:3d}" in vt.status_line()


def function_dialogs(vt, checks):
    vt.write("calls.c", CALLS)
    checks.check(vt.start("calls.c"), "veskor starts on calls.c")
    checks.check(step_to_line(vt, 2), "F7 steps into f, called from g, called from main")

    vt.keys("M-v", "u")
    checks.check(vt.wait_for("Function History"), "the Function History dialog opens")
    checks.check(list_lines(vt, 4) == ["f", "g", "main", ""],
                 f"the history lists f, g, main: {list_lines(vt, 4)}")
    vt.keys("Down", "Enter")
    checks.check(vt.wait_gone("Function History"), "choosing g closes the dialog")
    checks.check(vt.wait_for(lambda: "Line:   4  Column:  1" in vt.status_line()),
                 f"the cursor stands on g's definition: {vt.status_line()!r}")

    vt.keys("M-v", "f")
    checks.check(vt.wait_for("Function List"), "the Function List dialog opens")
    checks.check(list_lines(vt, 4) == ["f", "g", "main", ""], f"the list shows f, g, main: {list_lines(vt, 4)}")
    vt.keys("Up", "Up", "Escape")
    checks.check(vt.wait_gone("Function List"), "Esc closes the list")
    checks.check(vt.wait_for(lambda: "Line:   4  Column:  1" in vt.status_line()),
                 "Cancel leaves the cursor where it was")

    vt.keys("F9")
    checks.check(vt.wait_for("Program terminated: code 8", timeout=30), "the run goes on to its end")
    vt.keys("Enter")


def open_memory(vt):
    vt.keys("M-o", "m")
    return vt.wait_for("Memory Options")


def stack_items_field(vt):
    row = next((r for r in vt.screen() if "Stack items:" in r), "")
    return row.split("Stack items:")[1].split()[0] if "Stack items:" in row else None


def memory_options(vt, checks):
    vt.write("deep.c", DEEP)
    checks.check(vt.start("deep.c"), "veskor starts on deep.c")
    vt.keys("F9")
    checks.check(vt.wait_for("Press any key", timeout=30), "with the default limits the recursion runs")
    vt.keys("Enter")
    checks.check(vt.wait_for("Program terminated: code 7"), "and ends normally")
    vt.keys("Enter")

    checks.check(open_memory(vt), "Options, Memory opens the dialog")
    checks.check(stack_items_field(vt) == "256", f"256 stack items by default: {stack_items_field(vt)}")
    vt.keys("Tab", "Tab", "Tab", "Tab", "Tab", "End", "BSpace", "BSpace", "BSpace")
    vt.type("20")
    vt.keys("Enter")
    checks.check(vt.wait_gone("Memory Options"), "OK closes the dialog")
    vt.keys("M-x")
    checks.check(vt.exit_status() == 0, "Exit ends veskor")

    checks.check(vt.start("deep.c"), "veskor starts again")
    checks.check(open_memory(vt), "the dialog opens again")
    checks.check(stack_items_field(vt) == "20", f"the 20 stack items came back: {stack_items_field(vt)}")
    vt.keys("Escape")
    checks.check(vt.wait_gone("Memory Options"), "Esc closes the dialog")
    vt.keys("F9")
    checks.check(vt.wait_for("stack space exhausted", timeout=30),
                 "the recursion now ends with \"stack space exhausted\"\n" + vt.dump())


def printing(vt, checks):
    out = vt.path("printer.out")
    vt.write("print.c", PRINTED)
    checks.check(vt.start("print.c", env={"VESKOR_LPT1": out}), "veskor starts on print.c")
    vt.keys("M-f", "r")
    checks.check(vt.wait_for("Printer Setup"), "File, Printer setup opens its dialog")
    checks.check(any("Lpt1" in r for r in vt.screen()), "the combo box shows Lpt1")
    vt.keys("Enter")
    checks.check(vt.wait_gone("Printer Setup"), "OK closes it")
    vt.keys("M-f", "p")
    checks.check(vt.wait_for("Form Feed?", timeout=30), "printing ends with the form-feed question")
    vt.keys("y")
    checks.check(vt.wait_gone("Form Feed?"), "Yes closes the question")
    time.sleep(0.3)
    expected = b"      ab  c\r\r\n      x\r\r\n\x0c"
    try:
        got = vt.read("printer.out")
    except FileNotFoundError:
        got = None
    checks.check(got == expected, f"the printed bytes: {got!r}")


def printing_long(vt, checks):
    """500 lines go out whole, and veskor idles without CPU once it is done."""
    out = vt.path("printer.out")
    vt.write("long.c", "line\n" * 500)
    checks.check(vt.start("long.c", env={"VESKOR_LPT1": out}), "veskor starts on long.c")
    vt.keys("M-f", "p")
    checks.check(vt.wait_for("Form Feed?", timeout=60), "printing 500 lines ends with the form-feed question")
    vt.keys("y")
    checks.check(vt.wait_gone("Form Feed?"), "Yes closes the question")
    got = vt.read("printer.out") if os.path.exists(out) else b""
    checks.check(got.count(b"      line\r\r\n") == 500 and got.endswith(b"\f"),
                 f"500 printed lines and the form feed ({len(got)} bytes)")
    time.sleep(1.0)
    before = vt.cpu_ticks()
    time.sleep(2.0)
    used = vt.cpu_ticks() - before
    checks.check(used <= 5, f"idle for 2 s after printing veskor used {used} clock ticks of CPU")


def main():
    checks = Checks("veskor tools")
    for scenario in (function_dialogs, memory_options, printing, printing_long):
        with VeskorTerminal(sys.argv[1]) as vt:
            scenario(vt, checks)
            errors = vt.stderr()
            checks.check("Sanitizer" not in errors and "runtime error" not in errors,
                         f"{scenario.__name__}: no fault reported\n{errors}")
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
