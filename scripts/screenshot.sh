#!/usr/bin/env bash
# Starts Brisvane's main window offscreen, drops a sample monthly weather file
# on it, types a country and saves a picture of the window into the build
# tree (build/default/tests/brisvane-main-window.png), then copies it to docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target brisvane_qt_tests
QT_QPA_PLATFORM=offscreen build/default/tests/brisvane_qt_tests --gtest_filter=MainWindowOnQt.Screenshot
cp build/default/tests/brisvane-main-window.png docs/brisvane-main-window.png
echo "screenshot: build/default/tests/brisvane-main-window.png (copied to docs/)"
