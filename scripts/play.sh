#!/usr/bin/env bash
# Builds Kestrova and plays it. Until the desktop window lands, this plays a
# year of the world war headless and prints its history as it happens.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"
if [ -x build/release/bin/kestrova ]; then
    exec build/release/bin/kestrova "$@"
fi
exec build/release/bin/kestrova-sim --history "$@"
