#!/usr/bin/env bash
# The main job: install what is missing, build, lay out the program folder and
# start the workbench.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
PROGRAM_DIR="$PWD/build/program"

if [ -x "$PROGRAM_DIR/Kalcet" ]; then
    exec "$PROGRAM_DIR/Kalcet" "$@"
fi
if [ -x "$PROGRAM_DIR/kalcet-cli" ] && [ -f "$PROGRAM_DIR/Alg/beam_bending.vac" ]; then
    exec "$PROGRAM_DIR/kalcet-cli" run "$PROGRAM_DIR/Alg/beam_bending.vac" --no-vars
fi

cat <<MSG
The program folder is laid out in $PROGRAM_DIR.

Built so far: the core library (block model of the flowcharts, reading and
writing algorithm files byte for byte, the tagged-value encoding, the code page
1251 codec, the decimal-separator setting and the message channel), with its
tests and benchmarks. The workbench window and the command-line tool are not
built yet, so there is nothing to start.

Run the tests with: bash scripts/test.sh
MSG
