"""The median program as a user runs it: messages, exit status, files left behind."""
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tga  # noqa: E402

MEDIAN = None
BANNER = "Median-Cut Color Quantization.\n{0} -> {1}\nPlease wait...\n"


def run(*args, file_size_limit=None):
    def limit():
        # As `ulimit -f`: a write past the limit fails with EFBIG instead of killing the run.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    p = subprocess.run([MEDIAN, *args], capture_output=True, timeout=30,
                       preexec_fn=limit if file_size_limit is not None else None)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


class MedianCli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_usage(self):
        usage = ("Usage: MEDIAN infile outfile\n\ninfile is a true-color Targa type 2 file\n"
                 "outfile is a color-mapped Targa type 1 file\n")
        for args in ([], ["only.tga"]):
            self.assertEqual(run(*args), (255, "", usage))

    def test_quantises_with_banner_and_dots(self):
        pixels = [(x * 8, y * 8, (x + y) * 4) for y in range(32) for x in range(32)]
        src = self.write("in.tga", tga.true_colour(32, 32, pixels, b"id"))
        out = self.path("out.tga")
        code, stdout, stderr = run(src, out, "ignored")
        self.assertEqual(code, 0)
        self.assertEqual(stdout, "")
        # 1024 distinct colours: 255 splits, a dot at 10, 20, ... 250 boxes.
        self.assertEqual(stderr, BANNER.format(src, out) + "." * 25)
        fields, image_id, _, indices = tga.read_mapped(self.read("out.tga"))
        self.assertEqual(fields, (2, 1, 1, 0, 256, 24, 0, 0, 32, 32, 8, 0))
        self.assertEqual(image_id, b"id")
        self.assertEqual(len(indices), 1024)
        self.assertEqual(len(set(indices)), 256)
        # Same result from run to run.
        first = self.read("out.tga")
        self.assertEqual(run(src, out)[0], 0)
        self.assertEqual(self.read("out.tga"), first)

    def test_refuses_same_file_before_touching_it(self):
        data = tga.true_colour(2, 1, [(1, 2, 3), (4, 5, 6)])
        src = self.write("in.tga", data)
        os.link(src, self.path("hard.tga"))
        os.symlink(src, self.path("soft.tga"))
        for other in (src, self.path("hard.tga"), self.path("soft.tga"),
                      os.path.join(self.dir.name, ".", "in.tga")):
            code, _, stderr = run(src, other)
            self.assertEqual(code, 255)
            self.assertEqual(stderr, "ERROR: Input and output are the same file: %s\n" % other)
            self.assertEqual(self.read("in.tga"), data)

    def test_bad_inputs_leave_existing_output_alone(self):
        good = tga.true_colour(2, 2, [(9, 9, 9)] * 4)
        cases = [
            ("short.tga", good[:17], "ERROR: Unexpected EOF\n"),
            ("cut.tga", good[:-1], "ERROR: Unexpected EOF\n"),
            ("rle.tga", tga.true_colour(2, 2, [(9, 9, 9)] * 4, image_type=10),
             "ERROR: Not an uncompressed 24-bit true-color Targa file: {0} (image type 10; "
             "only type 2, uncompressed true-color, is accepted)\n"),
            ("deep.tga", tga.true_colour(2, 2, [(9, 9, 9)] * 4, depth=32),
             "ERROR: Not an uncompressed 24-bit true-color Targa file: {0} "
             "(32 bits per pixel; only 24 are accepted)\n"),
        ]
        for name, data, message in cases:
            src = self.write(name, data)
            self.write("keep.tga", b"precious")
            self.assertEqual(run(src, self.path("keep.tga")), (255, "", message.format(src)))
            self.assertEqual(self.read("keep.tga"), b"precious")

    def test_files_that_cannot_be_opened(self):
        src = self.write("in.tga", tga.true_colour(1, 1, [(0, 0, 0)]))
        missing = self.path("missing.tga")
        self.assertEqual(run(missing, self.path("o.tga")),
                         (255, "", "ERROR: Could not open input file: " + missing))
        self.assertEqual(run(self.dir.name, self.path("o.tga")),
                         (255, "", "ERROR: Input is not a regular file: %s\n" % self.dir.name))
        bad_out = self.path("no/such/dir.tga")
        code, _, stderr = run(src, bad_out)
        self.assertEqual(code, 255)
        self.assertEqual(stderr, "ERROR: Could not open output file: " + bad_out)

    def test_write_error_is_reported(self):
        src = self.write("in.tga", tga.true_colour(64, 64, [(1, 2, 3)] * 4096))
        code, _, stderr = run(src, "/dev/full")
        self.assertEqual(code, 255)
        self.assertTrue(stderr.startswith(BANNER.format(src, "/dev/full")))
        self.assertTrue(stderr.endswith(
            "ERROR: Could not write output file: /dev/full (No space left on device)\n"), stderr)
        self.assertTrue(os.path.exists("/dev/full"))

    def test_failed_write_leaves_existing_output_as_it_was(self):
        # The result is 18 + 768 + 4096 bytes; the limit stops it half-way.
        src = self.write("in.tga", tga.true_colour(64, 64, [(x, 2 * x, 3) for x in range(64)] * 64))
        old = b"the previous result " * 200
        for name, before in (("old.tga", old), ("new.tga", None)):
            if before is not None:
                self.write(name, before)
            code, _, stderr = run(src, self.path(name), file_size_limit=2500)
            self.assertEqual(code, 255)
            self.assertTrue(stderr.endswith(
                "ERROR: Could not write output file: %s (File too large)\n" % self.path(name)), stderr)
            if before is None:
                self.assertFalse(os.path.exists(self.path(name)))
            else:
                self.assertEqual(self.read(name), before)
        # Nothing half-written is left beside them.
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["in.tga", "old.tga"])

    def test_replaces_output_keeping_its_permissions_and_links(self):
        src = self.write("in.tga", tga.true_colour(4, 4, [(x * 60, 9, 9) for x in range(4)] * 4))
        self.assertEqual(run(src, self.path("fresh.tga"))[0], 0)
        expected = self.read("fresh.tga")
        self.write("kept.tga", b"old")
        os.chmod(self.path("kept.tga"), 0o640)
        os.mkdir(self.path("sub"))
        self.write("sub/target.tga", b"old")
        os.symlink("sub/target.tga", self.path("link.tga"))
        for name in ("kept.tga", "link.tga"):
            self.assertEqual(run(src, self.path(name))[0], 0, name)
            self.assertEqual(self.read(name), expected, name)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("kept.tga")).st_mode), 0o640)
        mask = os.umask(0)
        os.umask(mask)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("fresh.tga")).st_mode), 0o666 & ~mask)
        self.assertTrue(os.path.islink(self.path("link.tga")))
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["fresh.tga", "in.tga", "kept.tga", "link.tga", "sub"])
        self.assertEqual(os.listdir(self.path("sub")), ["target.tga"])

    def test_names_that_resolve_to_a_pipe_are_written_directly(self):
        src = self.write("in.tga", tga.true_colour(8, 8, [(x * 30, 9, 200 - x) for x in range(8)] * 8))
        self.assertEqual(run(src, self.path("file.tga"))[0], 0)
        expected = self.read("file.tga")
        for name in ("/dev/stdout", "/proc/self/fd/1"):
            with self.subTest(name=name):
                p = subprocess.run([MEDIAN, src, name], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   timeout=30)
                self.assertEqual(p.returncode, 0, p.stderr)
                self.assertEqual(p.stdout, expected)
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["file.tga", "in.tga"])

    def test_a_stop_signal_removes_the_temporary_and_keeps_the_old_output(self):
        src = self.write("in.tga", tga.true_colour(64, 64, [(x, 2 * x, 3) for x in range(64)] * 64))
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                self.write("out.tga", b"the previous result")
                # A full pipe as standard error holds the run at its banner, just after the
                # temporary file is made, until the signal comes.
                read_end, write_end = os.pipe()
                os.set_blocking(write_end, False)
                for chunk in (4096, 1):
                    try:
                        while True:
                            os.write(write_end, b"x" * chunk)
                    except BlockingIOError:
                        pass
                os.set_blocking(write_end, True)
                p = subprocess.Popen([MEDIAN, src, self.path("out.tga")], stdout=subprocess.DEVNULL,
                                     stderr=write_end)
                os.close(write_end)
                try:
                    deadline = time.monotonic() + 60
                    while len(os.listdir(self.dir.name)) < 3 and time.monotonic() < deadline:
                        time.sleep(0.02)
                    self.assertEqual(len(os.listdir(self.dir.name)), 3, "no temporary file appeared")
                    p.send_signal(sig)
                    self.assertEqual(p.wait(timeout=60), -sig)
                finally:
                    if p.poll() is None:
                        p.kill()
                        p.wait()
                    os.close(read_end)
                self.assertEqual(self.read("out.tga"), b"the previous result")
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["in.tga", "out.tga"])

    def test_the_file_size_limit_signal_leaves_no_temporary(self):
        # The limit's SIGXFSZ at its default disposition, as a shell's `ulimit -f` gives it.
        src = self.write("in.tga", tga.true_colour(64, 64, [(x, 2 * x, 3) for x in range(64)] * 64))
        self.write("out.tga", b"the previous result")

        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (2500, 2500))
        p = subprocess.run([MEDIAN, src, self.path("out.tga")], capture_output=True, timeout=30,
                           preexec_fn=limit)
        self.assertEqual(p.returncode, 255)
        self.assertTrue(p.stderr.decode().endswith(
            "ERROR: Could not write output file: %s (File too large)\n" % self.path("out.tga")), p.stderr)
        self.assertEqual(self.read("out.tga"), b"the previous result")
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["in.tga", "out.tga"])


if __name__ == "__main__":
    MEDIAN = sys.argv.pop(1)
    unittest.main(verbosity=2)
