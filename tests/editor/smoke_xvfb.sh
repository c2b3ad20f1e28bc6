#!/usr/bin/env bash
# Starts the real editor under a virtual X display with a shipped algorithm
# on its command line and checks that it opens it and ends cleanly.
set -euo pipefail
PROGRAM_DIR="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$PROGRAM_DIR"/. "$WORK"/
unset QT_QPA_PLATFORM
ALG="$WORK/Alg/beam.vac"
test -f "$ALG"
OUT="$(xvfb-run -a -s "-screen 0 1280x800x24" "$WORK/Skemator" "$ALG" --smoke 2>"$WORK/stderr")" || {
    echo "Skemator ended with status $?"; cat "$WORK/stderr"; exit 1; }
echo "$OUT"
grep -q '^smoke: ".*", [0-9]* blocks$' <<<"$OUT"
grep -q '^smoke: opened 1 of 1, closed yes$' <<<"$OUT"
# Opening and closing writes nothing.
cmp -s "$ALG" "$PROGRAM_DIR/Alg/beam.vac"
