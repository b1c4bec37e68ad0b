#!/usr/bin/env python3
"""Both card programs in a real terminal (tmux, 80 x 25): tarnelo's line behind a typed
command, vesmar1's screen and every key's line on the status line and in the port's trace."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "textwin", "tests"))
from tmux_server import run_keeping_server  # noqa: E402

TARNELO, VESMAR1 = (os.path.abspath(a) for a in sys.argv[1:3])


def read(path):
    with open(path) as f:
        return f.read()


# A server of our own (no user configuration), so that other tests' servers are not touched.
SOCKET = "cardload%d" % os.getpid()
SESSIONS = iter(range(1000))


def _tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, "-f", "/dev/null", *args], capture_output=True, check=check)


def tmux(*args, **kw):
    return run_keeping_server(_tmux, args, kw)


class Tmux:
    def __init__(self, workdir, env, columns=80, rows=25):
        self.name = "s%d" % next(SESSIONS)
        exports = " ".join("%s=%s" % kv for kv in env.items())
        # The programs' folder on PATH: the typed commands stay short, whatever the build's path.
        path = "%s:/usr/bin:/bin" % os.path.dirname(TARNELO)
        shell = "env -i PATH=%s TERM=xterm PS1='$ ' %s bash --norc --noprofile" % (path, exports)
        tmux("new-session", "-d", "-s", self.name, "-x", str(columns), "-y", str(rows), "-c", workdir, shell)

    def resize(self, columns, rows):
        tmux("resize-window", "-t", self.name, "-x", str(columns), "-y", str(rows))

    def keys(self, *keys):
        tmux("send-keys", "-t", self.name, *keys)

    def screen(self):
        out = tmux("capture-pane", "-p", "-t", self.name)
        lines = out.stdout.decode().split("\n")[:-1]
        return lines + [""] * (25 - len(lines))

    def wait_for(self, predicate, what):
        deadline = time.time() + 30
        while time.time() < deadline:
            lines = self.screen()
            if predicate(lines):
                return lines
            time.sleep(0.1)
        raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, "\n".join(self.screen())))

    def close(self):
        tmux("kill-session", "-t", self.name, check=False)


class InTmux(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.trace = os.path.join(self.dir, "port.trace")

    def start(self, port, columns=80, rows=25):
        tmux = Tmux(self.dir, {"CARDLOAD_PORT": port, "CARDLOAD_TUNE_LOG": os.path.join(self.dir, "tunes")},
                    columns, rows)
        self.addCleanup(tmux.close)
        tmux.wait_for(lambda s: s[0].startswith("$"), "the prompt")
        return tmux

    def test_tarnelo_writes_behind_the_command_and_leaves_the_prompt_on_its_own_line(self):
        with open(os.path.join(self.dir, "three.bin"), "wb") as f:
            f.write(b"abc")
        tmux = self.start("sim:" + os.path.join(self.dir, "card.img"))
        tmux.keys("tarnelo three.bin", "Enter")
        screen = tmux.wait_for(lambda s: any("-Done.-" in line for line in s), "the download")
        self.assertEqual(screen[1].rstrip(), "three.bin Downloading  3  bytes. Address:  3 -Done.-")
        self.assertEqual(tmux.wait_for(lambda s: s[2].startswith("$"), "the next prompt")[0],
                         "$ tarnelo three.bin")
        with open(os.path.join(self.dir, "card.img"), "rb") as f:
            self.assertEqual(f.read(), b"abc")

    def test_tarnelo_asks_for_the_name_and_writes_it_over_the_prompt(self):
        with open(os.path.join(self.dir, "x.bin"), "wb") as f:
            f.write(b"x")
        tmux = self.start("sim:" + os.path.join(self.dir, "card.img"))
        tmux.keys("tarnelo", "Enter")
        tmux.wait_for(lambda s: "Enter filename to download ?" in s[1], "the question")
        tmux.keys("x.bin", "Enter")
        screen = tmux.wait_for(lambda s: "-Done.-" in s[1], "the download")
        self.assertEqual(screen[1].rstrip(), "x.bin Downloading  1  bytes. Address:  1 -Done.-")

    def test_vesmar1_screen_and_keys(self):
        tmux = self.start("trace:" + self.trace)
        tmux.keys("vesmar1", "Enter")
        menu = {2: "** Printer port line tester **", 5: "R   To raise addr reset line",
                6: "A   To clock address counter", 7: "W   To pulse write line",
                8: "D   To raise disable card line", 19: "F   To flash all lines on and off",
                21: "Q   To quit"}
        for d in range(8):
            menu[10 + d] = "%d   To raise line for data bit %d" % (d, d)
        want = [" " * 20 + menu[row] if row in menu else "" for row in range(1, 26)]
        # The menu is drawn line by line: wait for all of it, not for its first line.
        screen = tmux.wait_for(lambda s: "To quit" in s[20], "the menu")
        for row in range(1, 26):
            self.assertEqual(screen[row - 1].rstrip(), want[row - 1], "row %d" % row)

        status = "      Current control port value : %s .  Current data port value : %s"
        steps = [("r", "4", "0"), ("A", "1", "0"), ("7", "1", "80"), ("W", "2", "80"),
                 ("0", "2", "1"), ("D", "8", "1"), ("F1", "8", "1"), ("x", "8", "1")]
        writes = []
        for key, control, data in steps:
            tmux.keys(key)
            tmux.wait_for(lambda s: s[22].rstrip() == status % (control, data) and
                          len(read(self.trace).split("\n")) > len(writes) + 2,
                          "the status after %s" % key)
            writes += ["control %02X" % int(control, 16), "data %02X" % int(data, 16)]

        # A flash ends each of its waits at a key press.
        tmux.keys("f")
        for _ in range(10):
            time.sleep(0.05)
            tmux.keys("z")
        tmux.wait_for(lambda s: s[22].rstrip() == status % ("8", "1") and
                      read(self.trace).count("control FF") == 5, "the flash")
        tmux.keys("q")
        tmux.wait_for(lambda s: s[23].startswith("$") or s[24].startswith("$"), "the prompt after Q")
        with open(self.trace) as f:
            got = f.read().split("\n")
        self.assertEqual(got[:len(writes)], writes)
        flash = []
        for _ in range(5):
            flash += ["control FF", "data FF", "control 00", "data 00"]
        self.assertEqual(got[len(writes):len(writes) + 20], flash)

    def test_vesmar1_on_a_small_terminal_says_what_it_needs_and_waits(self):
        tmux = self.start("trace:" + self.trace, 70, 20)

        def notice():
            tmux.keys("clear; vesmar1", "Enter")
            screen = tmux.wait_for(lambda s: any("Please make it at least 80 x 25." in line for line in s),
                                   "the size notice")
            self.assertTrue(any("The terminal is 70 x 20." in line for line in screen), screen)
            self.assertFalse(any("Printer port line tester" in line for line in screen), screen)
        # While the notice shows, keys set no line; Q still quits.
        notice()
        tmux.keys("r", "q")
        tmux.wait_for(lambda s: any(line.startswith("$") for line in s), "the prompt after Q")
        self.assertEqual(read(self.trace), "")
        notice()
        tmux.resize(80, 25)
        screen = tmux.wait_for(lambda s: "To quit" in s[20], "the menu once the terminal is large enough")
        self.assertEqual(screen[1].rstrip(), " " * 20 + "** Printer port line tester **")
        self.assertEqual(screen[22].rstrip(), "")
        self.assertEqual(read(self.trace), "")
        tmux.keys("7")
        tmux.wait_for(lambda s: s[22].rstrip().endswith("Current data port value : 80"), "the status after 7")
        # Smaller again: the notice; large again: the screen as it was.
        tmux.resize(60, 25)
        tmux.wait_for(lambda s: any("The terminal is 60 x 25." in line for line in s), "the notice again")
        tmux.resize(80, 25)
        screen = tmux.wait_for(lambda s: "To quit" in s[20] and "value : 80" in s[22], "the screen again")
        tmux.keys("q")
        tmux.wait_for(lambda s: any(line.startswith("$") for line in s[20:]), "the prompt after Q")
        self.assertEqual(read(self.trace), "control 00\ndata 80\n")


if __name__ == "__main__":
    try:
        unittest.main(argv=sys.argv[:1], verbosity=2)
    finally:
        tmux("kill-server", check=False)
