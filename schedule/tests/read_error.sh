#!/bin/sh
# Runs kolvaris on an input that cannot be read (a directory): the error is reported on
# standard error after the prompt, no schedule is printed, and the exit status is 1.
# Usage: read_error.sh KOLVARIS
out=$("$1" < / 2>/dev/null)
status=$?
err=$("$1" < / 2>&1 >/dev/null)
[ "$status" -eq 1 ] || { echo "exit status $status"; exit 1; }
[ "$out" = "Enter Teams Names... Ends with *" ] || { echo "output: $out"; exit 1; }
[ "$err" = "kolvaris: cannot read the team names: Is a directory" ] || { echo "error: $err"; exit 1; }
