#!/usr/bin/env bash
# Starts Brisvane's main window offscreen, drops a sample monthly weather file
# on it, types a country, clicks into the site field and saves a picture of
# the window into the build tree, once with the built-in texts and once under
# the Japanese locale with a Japanese language file
# (build/default/tests/brisvane-main-window.png and
# brisvane-main-window-ja.png), then copies both to docs/.
#
# The weather file lies where a user keeps one, under /home/user/Documents:
# the pictures are taken in a mount namespace of their own, with an empty
# /home of its own (util-linux's unshare; as an ordinary user it needs user
# namespaces, which Debian allows).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target brisvane_qt_tests

namespace=(unshare --mount)
if [ "$(id -u)" -ne 0 ]; then namespace=(unshare --user --map-root-user --mount); fi
"${namespace[@]}" bash -euo pipefail -c '
    mount -t tmpfs tmpfs /home
    mkdir -p /home/user/Documents
    for test in Screenshot ScreenshotInJapanese; do
        PICTURE_HOME=/home/user QT_QPA_PLATFORM=offscreen build/default/tests/brisvane_qt_tests \
            --gtest_filter="MainWindowOnQt.$test"
    done'
for picture in brisvane-main-window brisvane-main-window-ja; do
    cp "build/default/tests/$picture.png" "docs/$picture.png"
    echo "screenshot: build/default/tests/$picture.png (copied to docs/)"
done
