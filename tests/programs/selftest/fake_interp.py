#!/usr/bin/env python3
"""Stands in for interp_run in the harness's own tests: FAKE_MODE chooses how it behaves.

gcc (default) runs the program correctly by compiling it; garble, crlf, exit, crash and
hang misbehave in one way each; error prints FAKE_ERROR ("N LINE") as an interpreter error.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time


def run_with_gcc(source: str, args: list[str]) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as tmp:
        binary = os.path.join(tmp, "prog")
        subprocess.run(["gcc", "-std=c89", "-O0", "-o", binary, source, "-lm"], check=True)
        return subprocess.run([binary, *args], stdin=sys.stdin, capture_output=True)


def main() -> int:
    mode = os.environ.get("FAKE_MODE", "gcc")
    source, args = sys.argv[1], sys.argv[2:]
    if mode == "crash":
        os.kill(os.getpid(), signal.SIGSEGV)
    if mode == "hang":
        time.sleep(60)
    if mode.startswith("error"):
        number, line = os.environ["FAKE_ERROR"].split()
        sys.stderr.write(f"{source}({line}): error {number}: some text\n")
        return 0 if mode == "error-exit0" else 255
    done = run_with_gcc(source, args)
    out = done.stdout + (b"extra line\n" if mode == "garble" else b"")
    if mode == "crlf":
        out = out.replace(b"\n", b"\r\n")
    sys.stdout.buffer.write(out)
    return done.returncode + (1 if mode == "exit" else 0)


if __name__ == "__main__":
    sys.exit(main())
