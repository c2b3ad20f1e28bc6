#!/usr/bin/env bash
# Starts the real workbench under a virtual X display from a copy of the
# program folder, runs the first palette task and checks that it ends cleanly.
set -euo pipefail
PROGRAM_DIR="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$PROGRAM_DIR"/. "$WORK"/
rm -f "$WORK/Kalcet.ini" "$WORK/Vars.ini"
unset QT_QPA_PLATFORM
OUT="$(xvfb-run -a -s "-screen 0 1280x800x24" "$WORK/Kalcet" --smoke 2>"$WORK/stderr")" || {
    echo "Kalcet ended with status $?"; cat "$WORK/stderr"; exit 1; }
echo "$OUT"
grep -q '^smoke: ".*", run finished, report pages 1$' <<<"$OUT"
# A clean end writes the settings and the inputs.
test -f "$WORK/Kalcet.ini"
test -f "$WORK/Vars.ini"
