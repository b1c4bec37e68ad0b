#!/usr/bin/env python3
"""The help-file fuzz entry runs over its seeds and leaves no file of its own behind."""

import subprocess
import sys
from pathlib import Path


def main(entry: str, seeds: str) -> int:
    run = subprocess.Popen([entry, "-runs=200", seeds], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, err = run.communicate(timeout=300)
    if run.returncode != 0:
        print(err.decode(errors="replace"), file=sys.stderr)
        return 1
    left = sorted(str(p) for p in Path("/tmp").glob(f"textwin_help_fuzz_{run.pid}*"))
    if left:
        print("left behind:", *left, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
