"""What the terminal tests share: a tmux server of the test's own (its own socket, so that no
other server is touched), the pane read as text or as cells, keys sent by name or as bytes,
waiting for a condition with a deadline, and the list of failed checks that gives the exit
status.

    sys.path.insert(0, ".../tests/support")
    from tmux_harness import Checks, TmuxServer, wait_until
    checks = Checks("my program in tmux")
    server = TmuxServer("my-program")
    try:
        server.run("new-session", "-d", "-s", "t", "-x", "80", "-y", "25", program)
        checks.check(wait_until(lambda: "Ready" in server.capture("t"), 10.0), "it starts")
    finally:
        server.kill()
    sys.exit(checks.report())
"""
import os
import subprocess
import time
import uuid

from pane_cells import parse_pane

__all__ = ["Checks", "TmuxServer", "wait_until", "parse_pane"]


def wait_until(predicate, timeout, interval=0.05):
    """Asks predicate() until it holds (True) or the timeout has passed (False)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(interval)
    return False


class Checks:
    """Collects failed checks, each printed when it fails; report() prints the verdict and
    gives the exit status."""

    def __init__(self, name):
        self.name = name
        self.failures = []

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, flush=True)

    def check(self, ok, what):
        if not ok:
            self.fail(what)
        return ok

    def report(self):
        print(f"{self.name}:", "failed" if self.failures else "passed")
        return 1 if self.failures else 0

    def run_steps(self, target, steps):
        """Runs each step(target) in turn, naming those that failed; the exit status."""
        for step in steps:
            before = len(self.failures)
            step(target)
            if len(self.failures) > before:
                print(f"{step.__name__}: failed")
        return self.report()


class TmuxServer:
    """A tmux server on a socket of its own. conf is the configuration file (None: tmux's
    default search); utf8 runs the client with -u; env is the environment of every tmux
    command; command_timeout, when given, bounds each command (subprocess.TimeoutExpired)."""

    def __init__(self, name, conf=None, utf8=False, env=None, command_timeout=None):
        self.socket = f"{name}-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.prefix = ["tmux", *(["-u"] if utf8 else []), "-L", self.socket, *(["-f", conf] if conf else [])]
        self.env = env
        self.command_timeout = command_timeout

    def _run_once(self, *args, check=True):
        return subprocess.run([*self.prefix, *args], check=check, capture_output=True, text=True,
                              env=self.env, timeout=self.command_timeout).stdout

    def run(self, *args, check=True):
        """One tmux command; its standard output. A new session keeps the server alive when
        its sessions end (exit-empty off), and is asked again when it met a server on its
        way out (one whose last session had just ended)."""
        if args and args[0] == "new-session":
            args = (*args, ";", "set", "-g", "exit-empty", "off")
            for _ in range(19):
                try:
                    return self._run_once(*args, check=check)
                except subprocess.CalledProcessError:
                    time.sleep(0.1)
        return self._run_once(*args, check=check)

    def kill(self):
        """Ends the server and every session on it; never fails."""
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    @staticmethod
    def _target(target):
        return ["-t", target] if target else []

    def capture(self, target=None, escapes=False, check=True):
        """The pane as one string of rows ("\\n" between them); with escapes, its colours as
        SGR sequences."""
        return self.run("capture-pane", "-p", *(["-e"] if escapes else []), *self._target(target), check=check)

    def cells(self, cols, rows, target=None, check=True):
        """The pane as rows of (char, fg, bg) cells, colours as SGR codes."""
        return parse_pane(self.capture(target, escapes=True, check=check), cols, rows)

    def send_keys(self, target, *names):
        """tmux key names (Enter, Escape, F9, M-x, C-c...), all in one command."""
        return self.run("send-keys", *self._target(target), *names)

    def send_literal(self, target, text):
        """Text as typed, with no key names read into it."""
        return self.run("send-keys", *self._target(target), "-l", text)

    def send_bytes(self, target, data):
        """Bytes (or a str of code points below 256) as they would come from the terminal."""
        data = data.encode("latin-1") if isinstance(data, str) else data
        return self.run("send-keys", *self._target(target), "-H", *[f"{b:02x}" for b in data])

    def pane_format(self, target, spec):
        """A pane's format variable (#{pane_pid}, #{cursor_x}...)."""
        return self.run("display-message", "-p", *self._target(target), spec).strip()
