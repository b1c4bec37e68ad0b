#!/usr/bin/env python3
"""Checks that the interpreter's stages depend on each other in one direction only.

Every header a stage includes must be its own, or a public header (include/) of a stage
below it; the link libraries of each stage's targets name only stages below it; no stage
needs a link multiplicity to resolve a circle; and every symbol a stage's archive leaves
undefined that another stage defines is defined by a stage below it. Headers and symbols
from outside interpreter/ (the platform layer, the C library) are not the stages' business.

Usage: stage_boundaries_test.py INTERPRETER_SOURCE_DIR [TARGET=ARCHIVE...]
"""

import re
import subprocess
import sys
from pathlib import Path

# Each stage and the stages it may use. The library stands on the core; the run driver and
# the call mechanism (exec) join everything.
ALLOWED = {
    "errors": set(),
    "preprocess": {"errors"},
    "memory": {"errors"},
    "scan": {"errors", "memory"},
    "eval": {"errors", "memory", "scan"},
    "library": {"errors", "memory", "scan", "eval"},
    "exec": {"errors", "memory", "scan", "eval", "library", "preprocess"},
}
# Targets defined in a stage's folder besides its own.
EXTRA_TARGETS = {"interp_format": "library"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LINK = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)


def sources(stage_dir):
    return sorted(p for p in stage_dir.rglob("*") if p.suffix in (".cpp", ".h"))


def header_owners(root):
    """Maps a header name to (stage, public) for every header of every stage."""
    owners = {}
    for stage in ALLOWED:
        for path in (root / stage).rglob("*.h"):
            owners.setdefault(path.name, []).append((stage, path.parent.name == "include"))
    return owners


def stage_of_target(name):
    if name in EXTRA_TARGETS:
        return EXTRA_TARGETS[name]
    if name.startswith("interp_") and name[len("interp_"):] in ALLOWED:
        return name[len("interp_"):]
    return None


def include_faults(root):
    owners = header_owners(root)
    faults = []
    for stage, allowed in ALLOWED.items():
        for path in sources(root / stage):
            for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
                candidates = owners.get(Path(header).name)
                if candidates is None:
                    continue  # outside the interpreter's stages
                if any(owner == stage for owner, _ in candidates):
                    continue
                if any(owner in allowed and public for owner, public in candidates):
                    continue
                found = ", ".join(f"{o}{'' if p else ' (private)'}" for o, p in candidates)
                faults.append(f"{path.relative_to(root)} includes {header} of {found}")
    return faults


def link_faults(root):
    faults = []
    for stage, allowed in ALLOWED.items():
        text = (root / stage / "CMakeLists.txt").read_text(encoding="utf-8")
        if "LINK_INTERFACE_MULTIPLICITY" in text:
            faults.append(f"{stage}/CMakeLists.txt sets a link multiplicity")
        for target, rest in LINK.findall(text):
            if stage_of_target(target) != stage:
                continue  # an executable of the stage's folder, such as interp_run
            for item in rest.split():
                used = stage_of_target(item)
                if used is not None and used != stage and used not in allowed:
                    faults.append(f"{target} links {item}")
    return faults


def archive_symbols(archive, *options):
    out = subprocess.run(["nm", "-g", *options, str(archive)], check=True, capture_output=True, text=True).stdout
    symbols = set()
    for line in out.splitlines():
        fields = line.split()
        # Strong definitions only: inline functions and templates (W, V) are everyone's.
        if len(fields) == 3 and fields[1] in "TDBR":
            symbols.add(fields[2])
        elif len(fields) == 2 and fields[0] == "U":
            symbols.add(fields[1])
    return symbols


def symbol_faults(archives):
    defined = {}
    undefined = {}
    for target, archive in archives.items():
        stage = stage_of_target(target)
        defined.setdefault(stage, set()).update(archive_symbols(archive, "--defined-only"))
        undefined.setdefault(stage, set()).update(archive_symbols(archive, "--undefined-only"))
    faults = []
    for stage, wanted in undefined.items():
        for other, given in defined.items():
            if other == stage or other in ALLOWED[stage]:
                continue
            for symbol in sorted((wanted & given) - defined[stage]):
                faults.append(f"{stage} uses {symbol} of {other}")
    return faults


def main():
    root = Path(sys.argv[1])
    archives = dict(arg.split("=", 1) for arg in sys.argv[2:])
    missing = [s for s in ALLOWED if not (root / s / "CMakeLists.txt").is_file()]
    if missing:
        print("no such stage: " + ", ".join(missing))
        return 1
    faults = include_faults(root) + link_faults(root) + symbol_faults(archives)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} stage boundary fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
