#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine: build tools, libraries,
# the locales, the fonts the window uses (a proportional Latin face and a
# Japanese one) and Qt's own translations.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
          clang libclang-rt-14-dev locales fonts-ipafont-gothic fonts-dejavu-core
          qt6-translations-l10n libssl-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

have_locale() {
    locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/' | grep -qx "$1"
}
if ! have_locale de_de.utf8; then as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8; fi
if ! have_locale ja_jp.utf8; then as_root localedef -i ja_JP -f UTF-8 ja_JP.UTF-8; fi
