#!/usr/bin/env bash
# Installs what building and testing Kestrova needs on Debian 12, if missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-image-formats-plugins libqt6svg6
    qt6-multimedia-dev gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    qt6-charts-dev libqt6opengl6-dev libzstd-dev
    fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    xvfb xauth x11-utils dbus at-spi2-core python3-pyatspi
    parallel  # GNU parallel: the test that plays a tournament's shards through it
    dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "Need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
