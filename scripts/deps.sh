#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    fonts-liberation
    libsimpleini-dev
    libmuparser-dev # bench_expresion compares the evaluator with it; built without when absent
    qt6-tools-dev qt6-l10n-tools # the workbench's translation files (lupdate, lrelease)
    xvfb xauth # the programs started under a virtual display in the tests
    qt6-svg-dev # the editor exports flowcharts as SVG
    clang-format # the house-style check in the test suite
)
if [ "${KALCET_FUZZ_DEPS:-0}" = 1 ]; then
    PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y "${missing[@]}"
fi
