#!/usr/bin/env bash
# Builds Kestrova and starts the game. Arguments go to the game
# (bash scripts/play.sh --seed 7).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "play.sh: there is no display to open the game's window on (neither DISPLAY nor" >&2
    echo "WAYLAND_DISPLAY is set). Without a display, play headless with the runner:" >&2
    echo "    build/release/bin/kestrova-sim --days 365 --history     (see --help)" >&2
    exit 1
fi
exec build/release/bin/kestrova "$@"
