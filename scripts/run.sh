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
if [ -x "$PROGRAM_DIR/kalcet-cli" ] && [ -f "$PROGRAM_DIR/Alg/snip_bending.vac" ]; then
    echo "The workbench window is not built yet; the command-line tool runs a shipped algorithm:"
    echo "  $PROGRAM_DIR/kalcet-cli run $PROGRAM_DIR/Alg/snip_bending.vac --no-vars"
    echo
    exec "$PROGRAM_DIR/kalcet-cli" run "$PROGRAM_DIR/Alg/snip_bending.vac" --no-vars "$@"
fi

echo "The program folder is laid out in $PROGRAM_DIR, but the command-line tool is missing."
exit 1
