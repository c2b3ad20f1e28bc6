#!/usr/bin/env bash
# Formats the given C++ files (or, with --check, lists those that differ)
# with the repository's .clang-format. Without files, every tracked C++ file.
#   bash scripts/format.sh src/cli/main.cpp src/cli/CliRun.cpp
#   bash scripts/format.sh --check $(git diff --name-only main -- '*.cpp' '*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT="${CLANG_FORMAT:-clang-format}"
command -v "$FORMAT" >/dev/null || { echo "clang-format is not installed (apt-get install clang-format)"; exit 2; }
CHECK=0
if [[ "${1:-}" == "--check" ]]; then CHECK=1; shift; fi
if [[ $# -eq 0 ]]; then
    mapfile -t FILES < <(git ls-files '*.cpp' '*.h')
    set -- "${FILES[@]}"
fi
STATUS=0
for F in "$@"; do
    if [[ $CHECK == 1 ]]; then
        if ! diff -q <("$FORMAT" --style=file "$F") "$F" >/dev/null; then
            echo "$F"; STATUS=1
        fi
    else
        "$FORMAT" --style=file -i "$F"
    fi
done
exit $STATUS
