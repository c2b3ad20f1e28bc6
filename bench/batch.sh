#!/bin/bash
# kalcet-cli batch over ROWS (10,000 by default) cases of snip_bending: the
# wall time and the peak memory of the whole run (the tool and its workers).
# Usage: bash bench/batch.sh [BUILD_DIR] [ROWS] [JOBS]
set -euo pipefail
BUILD=${1:-build}
ROWS=${2:-10000}
JOBS=${3:-$(nproc)}
PROG="$BUILD/program"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
: > "$DIR/empty.ini"
{
    echo "M,h[см],b"
    for ((I = 0; I < ROWS; ++I)); do
        echo "$((50 + I % 300)),$((40 + I % 41)),$((20 + I % 21))"
    done
} > "$DIR/cases.csv"
/usr/bin/time -v "$PROG/kalcet-cli" batch "$PROG/Alg/snip_bending.vac" "$DIR/cases.csv" \
    -o "$DIR/results.csv" --no-vars --settings "$DIR/empty.ini" --out A_s,alpha_m \
    --jobs "$JOBS" 2> "$DIR/time.txt" || true
grep -E "Elapsed \(wall|Maximum resident|Exit status" "$DIR/time.txt"
echo "rows written: $(($(wc -l < "$DIR/results.csv") - 1)) of $ROWS"
