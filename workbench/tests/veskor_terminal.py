"""Drives the real veskor in a terminal of its own: a tmux server per test at 80 x 25, veskor
copied into a temporary program directory (so that its configuration file is the test's own,
with the help file and the interpreter's headers linked beside it) and started in a working
directory of its own. Keys go in as tmux key names or literal bytes; the screen comes out as
text rows or as cells with colours (tests/support/tmux_harness.py).

    from veskor_terminal import VeskorTerminal, Checks
    checks = Checks("my scenario")
    with VeskorTerminal(sys.argv[1]) as vt:
        vt.start("hello.c")
        checks.check(vt.wait_for("Veskor 4.1: hello.c"), "the title")
        vt.type("x")
        vt.keys("M-x")
    sys.exit(checks.report())
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

TITLE = "Veskor 4.1"


class VeskorTerminal:
    def __init__(self, veskor, cols=80, rows=25, env=None):
        self.cols, self.rows = cols, rows
        self.root = tempfile.mkdtemp(prefix="veskor-tmux-")
        self.bindir = os.path.join(self.root, "bin")
        self.workdir = os.path.join(self.root, "work")
        os.makedirs(self.bindir)
        os.makedirs(self.workdir)
        source_dir = os.path.dirname(os.path.abspath(veskor))
        self.veskor = os.path.join(self.bindir, "veskor")
        shutil.copy2(veskor, self.veskor)
        for name in os.listdir(source_dir):  # the help file and the headers programs include
            if name == "Veskor.hlp" or name.endswith(".h"):
                os.symlink(os.path.join(source_dir, name), os.path.join(self.bindir, name))
        self.conf = os.path.join(self.root, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write('set -g default-terminal "tmux-256color"\nset -g escape-time 50\n')
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", COMSPEC="/bin/sh", **(env or {}))
        self.server = TmuxServer("veskor", conf=self.conf, utf8=True, env=self.env)
        self.runs = 0
        self.session = None

    # ---- tmux
    def tmux(self, *args, check=True):
        return self.server.run(*args, check=check)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self.server.kill()
        shutil.rmtree(self.root, ignore_errors=True)

    # ---- starting and ending
    def path(self, name):
        """A file of the working directory."""
        return os.path.join(self.workdir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data.encode("latin-1") if isinstance(data, str) else data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def start(self, *args, env=None, wait=True, shell_after=False):
        """Starts veskor with the arguments in the working directory. The pane records the
        terminal's mode (stty -g) before and after it and its exit status; with shell_after
        an interactive shell stays in the pane afterwards."""
        self.runs += 1
        run = self.runs
        self.status_file = os.path.join(self.root, f"status{run}")
        self.stty_files = (os.path.join(self.root, f"stty-before{run}"), os.path.join(self.root, f"stty-after{run}"))
        exports = " ".join(f"{k}={shq(v)}" for k, v in (env or {}).items())
        quoted = " ".join(shq(a) for a in args)
        after = "exec env PS1='$ ' sh -i" if shell_after else "exec sleep 3600"
        command = (f"cd {shq(self.workdir)}; stty -g >{shq(self.stty_files[0])}; "
                   f"{exports} {shq(self.veskor)} {quoted} 2>{shq(self.root)}/stderr{run}; "
                   f"echo $? >{shq(self.status_file)}.tmp; stty -g >{shq(self.stty_files[1])}; "
                   f"mv {shq(self.status_file)}.tmp {shq(self.status_file)}; {after}")
        # The new session first: killing the server's only session ends the server, and a
        # new session asked for meanwhile can meet the server on its way out.
        previous, self.session = self.session, f"v{run}"
        self.tmux("new-session", "-d", "-s", self.session, "-x", str(self.cols), "-y", str(self.rows),
                  "sh", "-c", command)
        if previous:
            self.tmux("kill-session", "-t", previous, check=False)
        if wait:
            return self.wait_for(TITLE, timeout=30)
        return True

    def exit_status(self, timeout=10.0):
        """veskor's exit status once it has ended, None when it is still running."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.status_file):
                with open(self.status_file) as f:
                    return int(f.read().strip())
            time.sleep(0.05)
        return None

    def stty(self):
        """(before, after) of the last run; after is None until it ended."""
        out = []
        for name in self.stty_files:
            try:
                with open(name) as f:
                    out.append(f.read().strip())
            except FileNotFoundError:
                out.append(None)
        return tuple(out)

    def stderr(self):
        try:
            with open(os.path.join(self.root, f"stderr{self.runs}")) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def pid(self):
        """The veskor process of the current run, None when there is none."""
        shell = self.tmux("display-message", "-p", "-t", self.session, "#{pane_pid}").strip()
        out = subprocess.run(["pgrep", "-P", shell, "-x", "veskor"], capture_output=True, text=True).stdout.split()
        return int(out[0]) if out else None

    def signal(self, sig):
        pid = self.pid()
        if pid is not None:
            os.kill(pid, sig)
        return pid

    def alternate_on(self):
        return self.tmux("display-message", "-p", "-t", self.session, "#{alternate_on}").strip() == "1"

    def cpu_ticks(self, pid=None):
        """utime + stime of the process in clock ticks."""
        with open(f"/proc/{pid or self.pid()}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    # ---- input
    def keys(self, *names, pause=0.15):
        """tmux key names (Enter, Tab, F9, M-x, C-c, Escape, Up...). After every key that is
        not Enter or a printable character the library drops the editing keys typed ahead, so
        after such a key the next one goes only once the screen or the cursor has changed (or
        after a while, for a key that changes nothing)."""
        for name in names:
            flushing = not (len(name) == 1 or name in ("Enter", "Space"))
            before = self._look() if flushing else None
            self.tmux("send-keys", "-t", self.session, name)
            if flushing:
                self._settle(before)
            time.sleep(0.5 if name == "Escape" else pause)
        time.sleep(0.2)

    def _look(self):
        """The screen without the ticking clock, and the cursor."""
        rows = self.tmux("capture-pane", "-p", "-t", self.session, check=False).split("\n")[:self.rows]
        if len(rows) == self.rows:
            rows[-1] = rows[-1][:self.cols - 8]
        return (rows, self.tmux("display-message", "-p", "-t", self.session, "#{cursor_x},#{cursor_y}", check=False))

    def _settle(self, before, timeout=2.0):
        self.wait_for(lambda: self._look() != before, timeout)

    def type(self, text, pause=0.0):
        """Literal text; "\\n" is Enter, "\\t" Tab. Sent as bytes, so that tmux reads no ";"
        or key name into it. After every key that is not Enter or a printable character the
        library drops the editing keys typed ahead (a Backspace behind a Tab), so such a key
        goes alone, and what follows only once it has been taken."""
        data = text.replace("\n", "\r").encode("latin-1")
        chunk = bytearray()

        def send():
            if chunk:
                self.tmux("send-keys", "-t", self.session, "-H", *[f"{b:02x}" for b in chunk])
                chunk.clear()
                if pause:
                    time.sleep(pause)

        for b in data:
            if b == 0x0D or 32 <= b <= 127:
                chunk.append(b)
                if len(chunk) >= 200:
                    send()
                continue
            send()
            time.sleep(0.1)
            before = self._look()
            self.tmux("send-keys", "-t", self.session, "-H", f"{b:02x}")
            self._settle(before)
            time.sleep(0.1)
        send()
        time.sleep(0.2)

    # ---- output
    def screen(self):
        """The pane as text rows, each padded to the width."""
        rows = self.tmux("capture-pane", "-p", "-t", self.session, check=False).split("\n")[:self.rows]
        rows += [""] * (self.rows - len(rows))
        return [r.ljust(self.cols) for r in rows]

    def row(self, y, x0=0, x1=None):
        return self.screen()[y][x0:x1 if x1 is not None else self.cols]

    def cells(self):
        """The pane as rows of (char, fg, bg) cells, colours as SGR codes."""
        return self.server.cells(self.cols, self.rows, self.session, check=False)

    def shows(self, needle):
        return any(needle in line for line in self.screen())

    def wait_for(self, what, timeout=30.0):
        """Waits until the text is on the screen (or the predicate holds)."""
        return wait_until(what if callable(what) else (lambda: self.shows(what)), timeout)

    def wait_gone(self, needle, timeout=30.0):
        return self.wait_for(lambda: not self.shows(needle), timeout)

    def wait_row(self, y, expected, timeout=30.0):
        """Waits until row y starts with the expected text (rstripped on both sides)."""
        return self.wait_for(lambda: self.row(y).rstrip().startswith(expected.rstrip()), timeout)

    def status_line(self):
        """The status bar's text without the clock."""
        return self.row(self.rows - 1, 0, self.cols - 8).rstrip()

    def dump(self):
        return "\n".join(self.screen())


def shq(s):
    return "'" + str(s).replace("'", "'\"'\"'") + "'"


def is_root():
    return os.geteuid() == 0


__all__ = ["VeskorTerminal", "Checks", "TITLE", "is_root", "signal"]
