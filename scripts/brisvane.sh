#!/usr/bin/env bash
# Installs what is missing, builds Brisvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target brisvane
exec build/default/src/Brisvane/brisvane
