#!/usr/bin/env python3
"""The terminal tests' shared harness against a real tmux and sh: the server outliving its
last session, keys and bytes reaching the program unchanged, the pane read back as text and
as coloured cells, pane formats, waits, and the checks' exit status."""
import io
import os
import contextlib
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import Checks, TmuxServer, wait_until  # noqa: E402

COLS, ROWS = 40, 10


class Server(unittest.TestCase):
    def setUp(self):
        self.server = TmuxServer("harness-test", conf="/dev/null")
        self.addCleanup(self.server.kill)

    def start(self, name, command, rows=ROWS):
        self.server.run("new-session", "-d", "-s", name, "-x", str(COLS), "-y", str(rows), command)

    def shows(self, name, text):
        return wait_until(lambda: text in self.server.capture(name, check=False), 10.0)

    def test_the_server_outlives_its_last_session(self):
        self.start("a", "sleep 60")
        pid = self.server.pane_format("a", "#{pid}")
        self.server.run("kill-session", "-t", "a")
        self.assertEqual(self.server.run("list-sessions", "-F", "#{session_name}"), "")
        self.start("b", "sleep 60")
        self.assertEqual(self.server.run("list-sessions", "-F", "#{session_name}").split(), ["b"])
        self.assertEqual(self.server.pane_format("b", "#{pid}"), pid, "the same server")

    def test_keys_and_bytes_reach_the_program_as_sent(self):
        # od shows each byte the program read, one a row, so nothing tmux reads into them
        # goes unseen.
        self.start("t", "stty raw -echo opost onlcr; echo ready; exec od -An -tx1 -w1 -v", rows=40)
        self.assertTrue(self.shows("t", "ready"))
        cases = [
            ("a literal ; and key name", lambda: self.server.send_literal("t", "x;Enter"), "78 3b 45 6e 74 65 72"),
            ("key names", lambda: self.server.send_keys("t", "Escape", "C-a"), "1b 01"),
            ("bytes", lambda: self.server.send_bytes("t", b"\x00\xff"), "00 ff"),
            ("a str as bytes", lambda: self.server.send_bytes("t", "\x1b[<0;3;4M"), "1b 5b 3c 30 3b 33 3b 34 4d"),
        ]
        seen = []
        for what, send, expected in cases:
            with self.subTest(what):
                send()
                seen += expected.split()
                ok = wait_until(lambda: self.server.capture("t").split()[1:] == seen, 10.0)
                self.assertTrue(ok, f"{what}: {self.server.capture('t').split()[1:]} != {seen}")

    def test_cells_carry_the_colours(self):
        self.start("t", r"printf '\033[31;44mA\033[0mB\033[1;97;100mC\033[0m\n\033[38;5;9;48;5;2mD\033[0m'; sleep 60")
        self.assertTrue(self.shows("t", "ABC"))
        cells = self.server.cells(COLS, ROWS, "t")
        self.assertEqual((len(cells), len(cells[0])), (ROWS, COLS))
        for (y, x), expected in [((0, 0), ("A", 31, 44)), ((0, 1), ("B", 37, 40)), ((0, 2), ("C", 97, 100)),
                                 ((1, 0), ("D", 91, 42))]:
            with self.subTest(f"cell {x},{y}"):
                self.assertEqual(cells[y][x], expected)

    def test_pane_format_and_text(self):
        self.start("t", "echo one; echo two; sleep 60")
        self.assertTrue(self.shows("t", "two"))
        self.assertEqual(self.server.capture("t").split("\n")[:2], ["one", "two"])
        pid = int(self.server.pane_format("t", "#{pane_pid}"))
        self.assertTrue(os.path.exists(f"/proc/{pid}"))
        self.assertEqual(self.server.pane_format("t", "#{pane_width}x#{pane_height}"), f"{COLS}x{ROWS}")

    def test_a_command_of_a_dead_session_fails_unless_unchecked(self):
        self.start("t", "sleep 60")
        self.server.run("kill-session", "-t", "t")
        with self.assertRaises(Exception):
            self.server.capture("t")
        self.assertEqual(self.server.capture("t", check=False), "")


class Waits(unittest.TestCase):
    def test_wait_until(self):
        calls = []
        self.assertTrue(wait_until(lambda: calls.append(1) or len(calls) == 3, 30.0, 0.0))
        self.assertEqual(len(calls), 3)
        self.assertFalse(wait_until(lambda: False, 0.2))


class ChecksTest(unittest.TestCase):
    def run_quietly(self, body):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = body()
        return status, out.getvalue()

    def test_exit_status_and_what_is_printed(self):
        def passing(c):
            c.check(True, "fine")

        def failing(c):
            c.check(False, "the frame is double")

        cases = [
            ("all pass", [passing], 0, ["scenario: passed"]),
            ("one fails", [passing, failing], 1,
             ["FAIL: the frame is double", "failing: failed", "scenario: failed"]),
        ]
        for what, steps, status, lines in cases:
            with self.subTest(what):
                checks = Checks("scenario")
                got, out = self.run_quietly(lambda: checks.run_steps(checks, steps))
                self.assertEqual((got, out.splitlines()), (status, lines))

    def test_fail_counts_without_a_condition(self):
        checks = Checks("x")
        self.run_quietly(lambda: checks.fail("timed out"))
        self.assertEqual(checks.failures, ["timed out"])
        self.assertEqual(self.run_quietly(checks.report)[0], 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
