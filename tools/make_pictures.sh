#!/usr/bin/env bash
# Draws the pictures of the shipped algorithms (Alg/<algorithm>.png and the
# default Alg/Kalcet.png) into data/program/Alg, which the build copies into
# the program folder. Run after changing tools/alg_pictures/alg_pictures.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build-pictures}"
cmake -S tools/alg_pictures -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/alg_pictures" data/program/Alg
