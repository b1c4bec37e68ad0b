#!/bin/sh
# Runs kolvaris on INPUT and compares its standard output with EXPECTED byte for byte.
# Usage: compare_listing.sh KOLVARIS INPUT EXPECTED
set -eu
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$1" < "$2" > "$actual"
if ! cmp -s "$actual" "$3"; then
    diff "$3" "$actual" || true
    exit 1
fi
