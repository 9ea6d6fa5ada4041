#!/usr/bin/env bash
# Starts Brisvane's main window offscreen, drops a sample monthly weather file
# on it, types a country and saves a picture of the window into the build
# tree, once with the built-in texts and once under the Japanese locale with
# a Japanese language file (build/default/tests/brisvane-main-window.png and
# brisvane-main-window-ja.png), then copies both to docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target brisvane_qt_tests
for picture in Screenshot:brisvane-main-window ScreenshotInJapanese:brisvane-main-window-ja; do
    QT_QPA_PLATFORM=offscreen build/default/tests/brisvane_qt_tests \
        --gtest_filter="MainWindowOnQt.${picture%%:*}"
    cp "build/default/tests/${picture#*:}.png" "docs/${picture#*:}.png"
    echo "screenshot: build/default/tests/${picture#*:}.png (copied to docs/)"
done
