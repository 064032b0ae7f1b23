#!/usr/bin/env bash
# Kestrova's package command: installs what is missing, builds the release
# tree (as scripts/test.sh does) and makes a Debian package of the game, the
# runner kestrova-sim, the data folder and the manual, the desktop entry, the
# icon and the metainfo (the translations are built into the game), in build/release/package/
# Install it with: sudo apt install ./build/release/package/kestrova_*.deb
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON \
    -DKESTROVA_PACKAGE_TEST=ON
cmake --build build/release -j "$jobs"
rm -f build/release/package/kestrova_*.deb
(cd build/release && cpack)
deb=$(ls build/release/package/kestrova_*.deb)
dpkg-deb --info "$deb"

# Whether Debian 12 holds everything it needs: apt resolves it as for a system
# with nothing installed.
if ls /var/lib/apt/lists/*_Packages* > /dev/null 2>&1; then
    status=$(mktemp)
    trap 'rm -f "$status"' EXIT
    apt-get install --simulate -o Dir::State::status="$status" "./$deb" > build/release/package/apt-simulate.txt 2>&1 ||
        { cat build/release/package/apt-simulate.txt >&2; echo "apt cannot install $deb" >&2; exit 1; }
    echo "apt finds every dependency: $(grep -c '^Inst ' build/release/package/apt-simulate.txt) packages for a bare system (build/release/package/apt-simulate.txt)"
else
    echo "No apt package lists (apt-get update makes them): the dependencies were not checked"
fi
echo "Package: $deb"
