#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for a given time.
#   bash fuzz/run.sh TARGET SECONDS [extra libFuzzer flags]
# TARGET is the name without "fuzz_" (algfile, ...). Crashes go to fuzz/work/.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET="${1:?target, e.g. algfile}"
SECONDS_TO_RUN="${2:-60}"
shift $(( $# >= 2 ? 2 : $# ))

KALCET_FUZZ_DEPS=1 bash scripts/deps.sh
SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DKALCET_FUZZ=ON -DKALCET_BUILD_TESTS=OFF -DKALCET_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$SAN" > /dev/null
cmake --build build-fuzz --target "fuzz_$TARGET"

WORK="fuzz/work/$TARGET"
mkdir -p "$WORK/corpus" "$WORK/artifacts"
cp -n fuzz/corpus/"$TARGET"/* "$WORK/corpus/" 2>/dev/null || true
exec build-fuzz/fuzz/"fuzz_$TARGET" "$WORK/corpus" -max_total_time="$SECONDS_TO_RUN" \
    -artifact_prefix="$WORK/artifacts/" -print_final_stats=1 "$@"
