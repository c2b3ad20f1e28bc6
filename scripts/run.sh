#!/usr/bin/env bash
# The main job: install what is missing, build, lay out the program folder and
# start the workbench. Without a display the command-line tool runs a shipped
# algorithm instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
PROGRAM_DIR="$PWD/build/program"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$PROGRAM_DIR/Kalcet" "$@"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the workbench window"
echo "cannot open here. Start it on a desktop with:"
echo "  $PROGRAM_DIR/Kalcet"
echo "Meanwhile the command-line tool runs a shipped algorithm:"
echo "  $PROGRAM_DIR/kalcet-cli run $PROGRAM_DIR/Alg/snip_bending.vac --no-vars"
echo
exec "$PROGRAM_DIR/kalcet-cli" run "$PROGRAM_DIR/Alg/snip_bending.vac" --no-vars
