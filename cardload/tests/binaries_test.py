#!/usr/bin/env python3
"""The card programs run as a user runs them, on real files, with the port chosen by its
setting: downloads into the simulated card, the trace of a small file, refusals, a missing
parallel port, and the line tester's keys from a pipe."""
import os
import random
import resource
import subprocess
import sys
import tempfile
import unittest

TARNELO, VESMAR1, HERE = (os.path.abspath(a) for a in sys.argv[1:4])


def words(output):
    """The screen's text with every run of blanks and line ends as one blank."""
    return " ".join(output.decode().split())


def run(program, args, port, stdin=b"", extra=None, file_size_limit=None):
    env = dict(os.environ, CARDLOAD_PORT=port)
    env.pop("CARDLOAD_CARD_SIZE", None)
    env.update(extra or {})

    def limit():
        # As `ulimit -f` in a shell: SIGXFSZ at its default disposition.
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    return subprocess.run([program] + args, input=stdin, capture_output=True, env=env, timeout=120,
                          preexec_fn=limit if file_size_limit is not None else None)


class Download(unittest.TestCase):
    def setUp(self):
        # Short relative names, so that the screen line holds them whole.
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(self.dir.name)

    def path(self, name):
        return name

    def test_the_card_holds_the_file_byte_for_byte(self):
        rng = random.Random(7)
        for size in (1, 64, 65, 32767, 32768, 65535):
            with self.subTest(size=size):
                data = bytes(rng.randrange(256) for _ in range(size))
                source, image = self.path("in.bin"), self.path("card.img")
                with open(source, "wb") as f:
                    f.write(data)
                result = run(TARNELO, [source], "sim:" + image)
                self.assertEqual(result.returncode, 0, result)
                with open(image, "rb") as f:
                    self.assertEqual(f.read(), data)
                # The last index shown: the count, or the index printed before the last byte.
                shown = size if size % 65 else size - 1
                self.assertIn("Downloading %d bytes. Address: %d -Done.-" % (size, shown), words(result.stdout))

    def test_files_the_card_cannot_take_are_refused_before_the_port(self):
        empty, big, missing = self.path("empty.bin"), self.path("big.bin"), self.path("none.bin")
        folder = self.path("folder")
        os.mkdir(folder)
        open(empty, "wb").close()
        with open(big, "wb") as f:
            f.write(b"\x55" * 100000)
        cases = [
            (empty, 'Could not open file "%s" - 0 bytes downloaded.' % empty),
            (missing, 'Could not open file "%s" - 0 bytes downloaded.' % missing),
            (folder, 'Could not open file "%s" - 0 bytes downloaded.' % folder),
            (big, 'is too large for the card (100000 bytes, at most 65536) - 0 bytes downloaded.'),
        ]
        for name, text in cases:
            with self.subTest(name=name):
                image, log = self.path("card.img"), self.path("tunes.log")
                result = run(TARNELO, [name], "sim:" + image, extra={"CARDLOAD_TUNE_LOG": log})
                self.assertEqual(result.returncode, 1)
                self.assertIn(text, words(result.stdout))
                with open(log) as f:
                    self.assertEqual([line.split()[1] for line in f if line.startswith("tone")],
                                     ["587", "523", "988", "880"])
                os.remove(log)
                self.assertNotIn("-Done.-", result.stdout.decode())
                self.assertFalse(os.path.exists(image))
        self.assertFalse(os.path.exists(missing))

    def test_a_card_memory_that_cannot_be_written_is_a_failed_download(self):
        source = self.path("full.bin")
        with open(source, "wb") as f:
            f.write(bytes(range(256)) * 256)
        old = b"the card image before" * 100
        cases = [
            ("a full device", "/dev/full", None, "No space left on device"),
            ("a missing directory", self.path("nowhere/card.img"), None, "No such file or directory"),
            ("a file-size limit", self.path("card.img"), 20480, "File too large"),
        ]
        for what, image, limit, reason in cases:
            with self.subTest(what):
                if limit is not None:
                    with open(image, "wb") as f:
                        f.write(old)
                log = self.path("tunes.log")
                result = run(TARNELO, [source], "sim:" + image, file_size_limit=limit,
                             extra={"CARDLOAD_TUNE_LOG": log})
                self.assertEqual(result.returncode, 1, result)
                self.assertNotIn("-Done.-", result.stdout.decode())
                self.assertIn("Simulated card: cannot write %s (%s)" % (image, reason), words(result.stdout))
                with open(log) as f:
                    self.assertEqual([line.split()[1] for line in f if line.startswith("tone")],
                                     ["587", "523", "988", "880"])
                os.remove(log)
                if limit is not None:
                    with open(image, "rb") as f:
                        self.assertEqual(f.read(), old)
        self.assertEqual(sorted(os.listdir(".")), ["card.img", "full.bin"])

    def test_the_trace_of_three_bytes_is_the_loading_protocol(self):
        source, trace = self.path("three.bin"), self.path("port.trace")
        with open(source, "wb") as f:
            f.write(b"\x41\x00\xff")
        result = run(TARNELO, [source], "trace:" + trace)
        self.assertEqual(result.returncode, 0, result)
        with open(trace) as got, open(os.path.join(HERE, "three_bytes.trace")) as want:
            self.assertEqual(got.read(), want.read())

    def test_the_tunes_tell_success_and_failure(self):
        source, log = self.path("one.bin"), self.path("tunes.log")
        with open(source, "wb") as f:
            f.write(b"x")
        run(TARNELO, [source], "sim:" + self.path("c.img"), extra={"CARDLOAD_TUNE_LOG": log})
        run(TARNELO, [self.path("none.bin")], "sim:" + self.path("c.img"), extra={"CARDLOAD_TUNE_LOG": log})
        with open(log) as f:
            tones = [line.split()[1] for line in f if line.startswith("tone")]
        self.assertEqual(tones, ["880", "659", "587", "523", "988", "880"])

    def test_the_name_is_asked_for_without_a_command_tail(self):
        source, image = self.path("asked.bin"), self.path("card.img")
        with open(source, "wb") as f:
            f.write(b"abc")
        result = run(TARNELO, [], "sim:" + image, stdin=(source + "\n").encode())
        self.assertEqual(result.returncode, 0, result)
        with open(image, "rb") as f:
            self.assertEqual(f.read(), b"abc")

    def test_lines_on_a_pipe_are_whole(self):
        big = self.path("a-rather-long-file-name-for-the-line.bin")
        with open(big, "wb") as f:
            f.write(b"\x55" * 100000)
        cases = [
            ("a message past column 80", [big], b"",
             [big + ' File "' + big + '" is too large for the card (100000 bytes, at most 65536)'
              " - 0 bytes downloaded."]),
            ("an empty name typed at the prompt", [], b"\n",
             ["Enter filename to download ?", "Bad file name"]),
        ]
        for what, args, stdin, lines in cases:
            with self.subTest(what):
                result = run(TARNELO, args, "sim:" + self.path("c.img"), stdin=stdin)
                self.assertEqual(result.returncode, 1, result)
                self.assertEqual(result.stdout.decode().split("\n"), lines + [""])

    def test_a_missing_parallel_port_is_reported(self):
        source = self.path("p.bin")
        with open(source, "wb") as f:
            f.write(b"p")
        result = run(TARNELO, [source], "ppdev:" + self.path("parport9"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("Printer port: cannot open", words(result.stdout))
        self.assertNotIn("Downloading", result.stdout.decode())
        result = run(VESMAR1, [], "ppdev:" + self.path("parport9"), stdin=b"q")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"vesmar1: Printer port: cannot open", result.stderr)

    def test_a_card_size_that_is_no_positive_number_is_refused(self):
        source = self.path("s.bin")
        with open(source, "wb") as f:
            f.write(b"s")
        for value in ("0", "abc", "-5", "12k", "99999999999999999999", "16777217"):
            message = ('CARDLOAD_CARD_SIZE "%s" is not a number of bytes from 1 to 16777216' % value).encode()
            for program, args, stdin in ((TARNELO, [source], b""), (VESMAR1, [], b"q")):
                with self.subTest(value=value, program=os.path.basename(program)):
                    result = run(program, args, "sim:" + self.path("c.img"), stdin=stdin,
                                 extra={"CARDLOAD_CARD_SIZE": value})
                    self.assertEqual(result.returncode, 1, result)
                    self.assertIn(message, result.stderr)
                    self.assertNotIn(b"Downloading", result.stdout)
                    self.assertFalse(os.path.exists(self.path("c.img")))
        result = run(TARNELO, [source], "sim:" + self.path("c.img"), extra={"CARDLOAD_CARD_SIZE": "16777216"})
        self.assertEqual(result.returncode, 0, result)

    def test_an_unknown_port_setting_is_reported(self):
        result = run(VESMAR1, [], "serial:/dev/null", stdin=b"q")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"Unknown printer port kind", result.stderr)


class LineTester(unittest.TestCase):
    def test_keys_from_a_pipe_set_the_lines(self):
        with tempfile.TemporaryDirectory() as d:
            trace = os.path.join(d, "t")
            result = run(VESMAR1, [], "trace:" + trace, stdin=b"Ra7\x1bxq")
            self.assertEqual(result.returncode, 0, result)
            with open(trace) as f:
                writes = f.read().split("\n")[:-1]
            self.assertEqual(writes, ["control 04", "data 00", "control 01", "data 00",
                                      "control 01", "data 80", "control 01", "data 80",
                                      "control 01", "data 80"])
            screen = result.stdout.decode().split("\n")
            self.assertEqual(screen[1].strip(), "** Printer port line tester **")
            self.assertEqual(screen[22].rstrip(),
                             "      Current control port value : 1 .  Current data port value : 80")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
