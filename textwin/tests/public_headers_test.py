#!/usr/bin/env python3
"""Checks that the window library's private headers stay private.

Applications see textwin/include/ alone on their include path; this also holds for includes
the path does not govern. The public headers include no private header; no file outside
textwin/ includes one, by name or by a relative path; and the test fixtures that other
programs' tests share (fixture.*, dialog_fixture.h, edit_fixture.h) use the public headers
only. Every private header is in one of the library's layer folders, and no header name is
both public and private. The help compiler (help/helpc/) is a library of its own, whose
headers are its interface.

Usage: public_headers_test.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

LAYERS = ("core", "controls", "menus", "editor", "dialogs", "help")
SHARED_FIXTURES = ("fixture.h", "fixture.cpp", "dialog_fixture.h", "edit_fixture.h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SKIPPED_DIRS = {".git"}


def includes(path):
    return INCLUDE.findall(path.read_text(errors="replace"))


OWN_LIBRARIES = ("help/helpc",)


def private_headers(textwin):
    own = [(textwin / d).resolve() for d in OWN_LIBRARIES]
    return {
        p.resolve()
        for layer in LAYERS
        for p in (textwin / layer).rglob("*.h")
        if not any(d in p.resolve().parents for d in own)
    }


def sources_outside(root, textwin):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(root)
        if rel.parts[0] in SKIPPED_DIRS or rel.parts[0].startswith("build"):
            continue
        if textwin in path.parents:
            continue
        yield path


def faults_of(path, private, private_names, root):
    """The includes of `path` that reach a private header: a name found beside the file is
    its own; any other include of a private header's name would find the library's."""
    faults = []
    for name in includes(path):
        beside = (path.parent / name).resolve()
        if beside.is_file():
            if beside in private:
                faults.append(f"{path.relative_to(root)}: includes {name}, private to textwin")
        elif Path(name).name in private_names and "/" not in name:
            faults.append(f"{path.relative_to(root)}: includes {name}, private to textwin")
    return faults


def main():
    root = Path(sys.argv[1]).resolve()
    textwin = root / "textwin"
    public_dir = textwin / "include"
    private = private_headers(textwin)
    private_names = {p.name for p in private}
    public_names = {p.name for p in public_dir.glob("*.h")}
    faults = []

    for name in sorted(private_names & public_names):
        faults.append(f"{name} is both public and private")
    stray = sorted(p.relative_to(root) for p in textwin.glob("*.h"))
    faults += [f"{p}: a header outside the layer folders and include/" for p in stray]
    for header in sorted(public_dir.glob("*.h")):
        faults += faults_of(header, private, private_names, root)
    for name in SHARED_FIXTURES:
        faults += faults_of(textwin / "tests" / name, private, private_names, root)
    checked = 0
    for path in sources_outside(root, textwin):
        faults += faults_of(path, private, private_names, root)
        checked += 1

    if not public_names or not private or checked == 0:
        faults.append(f"nothing to check: {len(public_names)} public, {len(private)} private, {checked} files")
    for fault in faults:
        print(fault)
    print(f"{len(public_names)} public headers, {len(private)} private; {checked} files outside textwin/ checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
