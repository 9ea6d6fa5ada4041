#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test in the
# default and the sanitize configuration, fuzz seed replays included.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

for preset in default sanitize; do
    echo "=== $preset: configure"
    cmake --preset "$preset"
    echo "=== $preset: build"
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== $preset: test"
    ctest --preset "$preset" -j "$jobs"
done
echo "=== all tests passed"
