#!/usr/bin/env bash
# The tests: install what is missing, build, run every test and print the summary.
#   bash scripts/test.sh             the plain build in build/
#   bash scripts/test.sh --sanitize  AddressSanitizer and UBSan, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--sanitize" ]; then
    # Any report of either sanitizer fails the test that made it, leaks
    # included; scripts/lsan.supp names the system libraries' allocations that
    # live until exit, which are no leaks of ours.
    SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    BUILD_DIR=build-asan bash scripts/build.sh -DKALCET_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$SAN -O1" \
        -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN"
    cd build-asan
else
    bash scripts/build.sh
    cd build
fi
ctest --output-on-failure --parallel "$(nproc)"
