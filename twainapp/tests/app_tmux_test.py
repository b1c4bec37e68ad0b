#!/usr/bin/env python3
"""Runs app in a real terminal under tmux as a user would: Select Source, Acquire and Scan
through the SANE Source on SANE's test device (the TIFF is checked with tiffinfo against
scanimage's picture at the negotiated resolution), Cancel, Help and Exit; then the error boxes
with no Source Manager, with no Sources, and with a Source that fails on command; then scans
that save nothing (a file-size limit, a full file system, a jammed scanner).
Usage: app_tmux_test.py PATH_TO_APP PATH_TO_TEST_PARTS"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

APP = os.path.abspath(sys.argv[1])
PARTS = os.path.abspath(sys.argv[2])
BIN = os.path.dirname(APP)
SOCKET = f"app-test-{os.getpid()}-{uuid.uuid4().hex[:8]}"
WORK = tempfile.mkdtemp(prefix="app-tmux-")
CONF = os.path.join(WORK, "tmux.conf")
SANE_DIR = os.path.join(WORK, "sane.d")
HOME = os.path.join(WORK, "home")
failures = []
session = {"name": "t0", "count": 0}
# CTest stops the test at 300 s; the test gives up before then and says why.
DEADLINE = time.monotonic() + 220.0

TEXT16 = "Could not find the TWAIN Source Manager (TWAIN.DLL). Please reinstall software."
TEXT8 = "No TWAIN Source(s) found in the TWAIN directory. Please reinstall software."


class Stuck(Exception):
    """A wait timed out: the rest of this run of app is given up."""


def tmux(*args, check=True):
    # A tmux server that stops answering would hold the test until CTest kills it, silently.
    try:
        return subprocess.run(["tmux", "-u", "-L", SOCKET, "-f", CONF, *args], check=check,
                              capture_output=True, text=True, timeout=30).stdout
    except subprocess.TimeoutExpired:
        fail(f"tmux {' '.join(args)} did not answer in 30 s")
        raise Stuck(f"tmux {args[0]}")


def screen():
    return tmux("capture-pane", "-p", "-t", session["name"]).split("\n")


def fail(text):
    # Printed at once, so that what went wrong is in the log even if the test is killed.
    failures.append(text)
    print(text + "\n", flush=True)


def app_state():
    """What app's process is doing: each thread's state and kernel wait channel, and with gdb
    their stacks."""
    try:
        shell = tmux("display-message", "-p", "-t", session["name"], "#{pane_pid}").strip()
        pids = []
        todo = [shell]
        while todo:
            pid = todo.pop()
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children") as f:
                    todo += f.read().split()
            pids.append(pid)
        lines = []
        for pid in pids:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if os.path.basename(f.read().split(b"\0")[0].decode(errors="replace")) != "app":
                    continue
            for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
                with open(f"/proc/{pid}/task/{task}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open(f"/proc/{pid}/task/{task}/wchan") as f:
                    wchan = f.read().strip()
                lines.append(f"app {pid} thread {task}: state {state}, waiting in {wchan or '-'}")
            if shutil.which("gdb"):
                try:
                    bt = subprocess.run(["gdb", "-batch", "-p", pid, "-ex", "thread apply all bt"],
                                        capture_output=True, text=True, timeout=30).stdout
                    lines.append("\n".join(l for l in bt.splitlines() if l.startswith(("#", "Thread"))))
                except subprocess.TimeoutExpired:
                    lines.append("gdb gave no stacks in 30 s")
        return "\n".join(lines) or "app is not running"
    except (OSError, subprocess.SubprocessError, Stuck) as e:
        return f"app's state unknown ({e})"


def wait_for(predicate, what, timeout=60.0):
    deadline = min(time.monotonic() + timeout, DEADLINE)
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    fail(f"timed out waiting for {what}; screen:\n" + "\n".join(screen()) + "\n" + app_state())
    raise Stuck(what)


def shows(text):
    return lambda: any(text in line for line in screen())


def gone(text):
    return lambda: not any(text in line for line in screen())


def keys(*k):
    for key in k:
        tmux("send-keys", "-t", session["name"], key)
        time.sleep(0.15)


def click(text):
    """A left click (SGR mouse report) on the first place the screen shows text."""
    for y, line in enumerate(screen()):
        x = line.find(text)
        if x >= 0:
            report = f"\x1b[<0;{x + 2};{y + 1}M"
            tmux("send-keys", "-t", session["name"], "-l", report)
            tmux("send-keys", "-t", session["name"], "-l", report[:-1] + "m")
            time.sleep(0.15)
            return True
    fail(f"nothing to click: {text!r} is not on the screen")
    return False


def check(condition, what):
    if not condition:
        fail(what)


def start(env, width=100, height=30, prefix=""):
    # Each run in a session of its own; the one before stays until the server is killed.
    session["count"] += 1
    session["name"] = f"t{session['count']}"
    exports = " ".join(f"{k}='{v}'" for k, v in env.items())
    command = f"{prefix}env {exports} '{APP}'; echo EXITED $?; sleep 600"
    tmux("new-session", "-d", "-s", session["name"], "-x", str(width), "-y", str(height), command)
    return wait_for(shows("Sample TWAIN Application Program"), "the main window") and \
        wait_for(shows("File  Help"), "the menu bar")


def menu(*path):
    """Alt+F, then the keys that pick an item of the File menu."""
    keys("M-f")
    wait_for(shows("Acquire..."), "the File menu")
    keys(*path)


def exit_app():
    keys("M-f")
    wait_for(shows("Exit"), "the File menu")
    keys("x")
    wait_for(shows("EXITED 0"), "app to end with status 0")


def run(command):
    return subprocess.run(command, capture_output=True, text=True,
                          env=dict(os.environ, SANE_CONFIG_DIR=SANE_DIR)).stdout


def tiff_facts(path):
    info = run(["tiffinfo", path])
    size = re.search(r"Image Width: (\d+) Image Length: (\d+)", info)
    res = re.search(r"Resolution: ([\d.]+), ([\d.]+) pixels/inch", info)
    samples = re.search(r"Samples/Pixel: (\d+)", info)
    return (int(size.group(1)), int(size.group(2)) if size else None) if size else None, \
        float(res.group(1)) if res else None, int(samples.group(1)) if samples else None


def negotiated():
    """The device's resolutions up to the first not below 250, the last ten, the first of those."""
    options = run(["scanimage", "-d", "test", "-A"])
    m = re.search(r"--resolution (\d+)\.\.(\d+)dpi \(in steps of (\d+)\)", options)
    low, high, step = (int(g) for g in m.groups())
    values = []
    v = low
    while True:
        values.append(v)
        if not (v < 250 and v < high):
            break
        v += step
    return values[-10] if len(values) > 10 else values[0]


def windows_dir(name, manager=True, sources=()):
    d = os.path.join(WORK, name)
    os.makedirs(os.path.join(d, "twain"))
    if manager:
        os.symlink(os.path.join(BIN, "twain.dll"), os.path.join(d, "TWAIN.DLL"))
    for s in sources:
        os.symlink(s, os.path.join(d, "twain", os.path.basename(s)))
    return d


def whole_road(base, scan_file):
    """Select the SANE Source, acquire, scan; again; Cancel; Help; Exit."""
    if start(base):
        menu("Enter")
        if wait_for(shows("Select Source"), "the Source Manager's list"):
            check(any("SANE Scanner" in line for line in screen()), "the SANE Source is listed")
            keys("Enter")
            wait_for(gone("Select Source"), "the list to close")
        menu("Down", "Enter")
        if wait_for(shows("[ Scan ]"), "the Source's dialog"):
            lines = screen()
            top = next(i for i, line in enumerate(lines) if "SANE Scanner" in line)
            left = lines[top].index("\u250c")
            right = lines[top].rindex("\u2510", 0, len(lines[top]) - 1)
            bottom = next(i for i in range(top + 1, len(lines)) if lines[i][left] == "\u2514")
            width, height = right - left + 1, bottom - top + 1
            check(left == (100 - width) // 2 and top == (30 - height) // 2,
                  f"the Source's dialog is centred (at {left},{top}, {width}x{height})")
            dpi = negotiated()
            check(any(f"Resolution: {dpi} dpi" in line for line in lines),
                  f"the dialog shows the negotiated {dpi} dpi")
            keys("s")
            wait_for(lambda: os.path.exists(scan_file), "the TIFF file")
            wait_for(gone("[ Scan ]"), "the Source to close")
            wait_for(shows("File  Help"), "the main window again")
            reference = os.path.join(WORK, "reference.tif")
            with open(reference, "wb") as out:
                subprocess.run(["scanimage", "-d", "test:0", "--mode", "Color", "--resolution",
                                str(dpi), "--format=tiff"], stdout=out, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, SANE_CONFIG_DIR=SANE_DIR))
            size, res, samples = tiff_facts(scan_file)
            ref_size, _, _ = tiff_facts(reference)
            check(size is not None and size == ref_size,
                  f"the picture's size {size} is the test device's {ref_size}")
            check(res is not None and abs(res - dpi) < 0.01, f"resolution {res} is {dpi}")
            check(samples == 3, "three samples per pixel")
            check(gone("TWAIN Error")(), "no error box after a scan")

        # A second acquisition replaces the file (with the Source chosen before).
        if os.path.exists(scan_file):
            before = os.stat(scan_file).st_ino
            menu("Down", "Enter")
            if wait_for(shows("[ Scan ]"), "the Source's dialog for a second scan"):
                keys("Enter")
                wait_for(lambda: os.path.exists(scan_file) and os.stat(scan_file).st_ino != before,
                         "the file to be replaced")
                wait_for(gone("[ Scan ]"), "the Source to close after the second scan")
                size, _, _ = tiff_facts(scan_file)
                check(size is not None, "the replaced file is a TIFF tiffinfo reads")

        # Cancel in the Source's dialog: no file, no error.
        os.remove(scan_file) if os.path.exists(scan_file) else None
        menu("Down", "Enter")
        if wait_for(shows("[ Cancel ]"), "the Source's dialog again"):
            keys("c")
            wait_for(gone("[ Cancel ]"), "the Source to close after Cancel")
            time.sleep(0.3)
            check(not os.path.exists(scan_file), "Cancel leaves no file")
            check(gone("TWAIN Error")(), "Cancel shows no error")

        keys("M-h")
        if wait_for(shows("Sample TWAIN Application "), "the Help box"):
            keys("Enter")
            wait_for(gone("[ OK ]"), "the Help box to close")
        # The same with the mouse: Help on the menu bar, then the box's OK button.
        click("Help")
        if wait_for(shows("[ OK ]"), "the Help box after a click"):
            click("OK ]")
            wait_for(gone("[ OK ]"), "the Help box to close after a click")
        exit_app()


def no_manager(base):
    """No Source Manager in the Windows directory."""
    env = dict(base, VESKOR_WINDIR=windows_dir("no_manager", manager=False))
    if start(env, width=140):
        menu("Down", "Enter")
        if wait_for(shows("TWAIN Error"), "the error box"):
            check(shows("OpenDSM - " + TEXT16)(), "OpenDSM's text 16")
            keys("Enter")
            wait_for(gone("TWAIN Error"), "the box to close")
        menu("Enter")
        if wait_for(shows("TWAIN Error"), "the error box of Select Source"):
            check(shows("OpenDSM - " + TEXT16)(), "Select Source's text 16")
            keys("Enter")
        exit_app()


def no_sources(base):
    """A Source Manager without Sources."""
    env = dict(base, VESKOR_WINDIR=windows_dir("no_sources"))
    if start(env, width=140):
        menu("Enter")
        if wait_for(shows("TWAIN Error"), "the selection's error box"):
            check(shows("SelectDS - " + TEXT8)(), "SelectDS's text 8")
            keys("Enter")
        exit_app()


def failing_case(base, failing, triplet, text):
    """A Source that fails at one triplet shows that failure's text."""
    env = dict(base, VESKOR_WINDIR=failing, FAILING_SOURCE_FAIL=triplet,
               KELDRIN_SCAN_FILE=os.path.join(WORK, "failing.tif"))
    if not start(env, width=140):
        return
    menu("Down", "Enter")
    if wait_for(shows("TWAIN Error"), f"the box for {triplet}"):
        check(shows(text)(), f"the text {text!r}")
        keys("Enter")
        wait_for(gone("TWAIN Error"), "the box to close")
        if text.startswith("EnableDS"):
            # The empty backdrop stays until the user closes it.
            check(gone("File  Help")(), "the backdrop covers the main window")
            keys("M-F4")
            wait_for(shows("File  Help"), "the main window after closing the backdrop")
    exit_app()


# Words of libtiff's own messages, which must never reach the terminal.
TIFF_WORDS = ("TIFF", "scanline", "tag data")
OLD_PICTURE = b"the picture saved before\n"


def failed_scan(base, folder, reason, prefix="", sane_dir=None):
    """A scan that saves nothing: a box says so with the reason, nothing of libtiff's reaches
    the screen, the file saved before stays as it was and nothing is left beside it."""
    scan_file = os.path.join(folder, "scanimg.tif")
    with open(scan_file, "wb") as f:
        f.write(OLD_PICTURE)
    env = dict(base, KELDRIN_SCAN_FILE=scan_file)
    if sane_dir:
        env["SANE_CONFIG_DIR"] = sane_dir
    if not start(env, width=160, prefix=prefix):
        return
    menu("Down", "Enter")
    if wait_for(shows("[ Scan ]"), "the Source's dialog"):
        keys("s")
        if wait_for(shows("Nothing was saved: "), "the box that says nothing was saved"):
            text = "\n".join(screen())
            check(reason in text, f"the box gives the reason {reason!r}:\n{text}")
            check(not any(w in text for w in TIFF_WORDS), f"no libtiff message on the screen:\n{text}")
            check("EXITED" not in text, "app is still running")
            keys("Enter")
            wait_for(gone("Nothing was saved"), "the box to close")
            wait_for(shows("File  Help"), "the main window after the box")
            text = "\n".join(screen())
            check(not any(w in text for w in TIFF_WORDS), f"no libtiff message stays behind:\n{text}")
    with open(scan_file, "rb") as f:
        check(f.read() == OLD_PICTURE, "the file saved before is as it was")
    left = sorted(os.listdir(folder))
    check(left == ["scanimg.tif"], f"nothing is left beside the file: {left}")
    exit_app()


def small_file_system(path):
    """A 64 KB tmpfs at path, when this user may mount one; None when not."""
    os.makedirs(path)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", path],
                          capture_output=True, text=True) if shutil.which("mount") else None
    if not done or done.returncode != 0:
        print("no tmpfs can be mounted here: the full file system case is left out", flush=True)
        return None
    mounts.append(path)
    return path


mounts = []


def failed_scans(base):
    jammed = os.path.join(WORK, "sane-jammed.d")
    os.makedirs(jammed)
    with open(os.path.join(jammed, "dll.conf"), "w") as f:
        f.write("test\n")
    with open(os.path.join(jammed, "test.conf"), "w") as f:
        f.write('read-status-code "SANE_STATUS_JAMMED"\n')
    limited, stuck = os.path.join(WORK, "limited"), os.path.join(WORK, "jammed")
    os.makedirs(limited)
    os.makedirs(stuck)
    cases = [
        # The limit is far below the picture's size (about 2 MB) in blocks of either size.
        ("a scan past the file-size limit", lambda: failed_scan(
            base, limited, "cannot write " + os.path.join(limited, "scanimg.tif") + " (File too large)",
            prefix="ulimit -f 16; ")),
        ("a jammed scanner", lambda: failed_scan(
            base, stuck, "the scan failed (Document feeder jammed)", sane_dir=jammed)),
    ]
    full = small_file_system(os.path.join(WORK, "small"))
    if full:
        cases.append(("a full file system", lambda: failed_scan(
            base, full, "cannot write " + os.path.join(full, "scanimg.tif") + " (No space left on device)")))
    return cases


def main():
    with open(CONF, "w") as f:
        f.write("set -g default-terminal xterm-256color\nset -sg escape-time 0\n")
    os.makedirs(SANE_DIR)
    os.makedirs(HOME)
    with open(os.path.join(SANE_DIR, "dll.conf"), "w") as f:
        f.write("test\n")
    leaks = "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "sane_test_backend.supp")
    base = {"SANE_CONFIG_DIR": SANE_DIR, "HOME": HOME, "TERM": "xterm-256color",
            "LSAN_OPTIONS": ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"), leaks]))}
    scan_file = os.path.join(HOME, "scanimg.tif")

    runs = [("the whole road", lambda: whole_road(base, scan_file)),
            ("no Source Manager", lambda: no_manager(base)),
            ("no Sources", lambda: no_sources(base))]
    # A Source that fails on command.
    failing = windows_dir("failing", sources=[os.path.join(PARTS, "failing.ds")])
    cases = [
        ("1,3,1025,4", "OpenDS - TWAIN Source already in use."),
        ("1,7,6,12", "SetupFileTransfer - Unknown destination App/Src in DSM_Entry"),
        ("1,1,6,6,259", "SetXferMechanism - Unknown capability requested."),
        ("1,9,1282,2", "EnableDS - Not enough memory to perform operation"),
    ]
    runs += [(f"a Source failing at {triplet}", lambda f=triplet, t=text: failing_case(base, failing, f, t))
             for triplet, text in cases]
    runs += failed_scans(base)
    for name, scenario in runs:
        if time.monotonic() >= DEADLINE:
            fail(f"gave up before {name}: the test's time is spent")
            break
        try:
            scenario()
        except Stuck as stuck:
            fail(f"{name}: given up after waiting for {stuck}")

    kill_server()
    shutil.rmtree(WORK, ignore_errors=True)
    if failures:
        print(f"app in tmux: {len(failures)} check(s) failed (above)")
        return 1
    print("app in tmux: all checks passed")
    return 0


def kill_server():
    try:
        tmux("kill-server", check=False)
    except Stuck:
        pass
    while mounts:
        subprocess.run(["umount", "-l", mounts.pop()], capture_output=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    finally:
        kill_server()
