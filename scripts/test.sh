#!/usr/bin/env bash
# Kestrova's test command: installs what is missing, builds, runs every test
# headless, then plays a decade twice (the runs must agree byte for byte) and
# a century under AddressSanitizer and UndefinedBehaviorSanitizer, checked
# every day.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)

echo "== Release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON \
    -DKESTROVA_PACKAGE_TEST=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== A decade of computer-led play, twice"
sim=build/release/bin/kestrova-sim
"$sim" --days 3650 --history --dump - > build/release/decade-1.txt
"$sim" --days 3650 --history --dump - > build/release/decade-2.txt
cmp build/release/decade-1.txt build/release/decade-2.txt
for event in " attacking " " conquered by " " sending troops to "; do
    count=$(grep -c -- "$event" build/release/decade-1.txt || true)
    echo "  '$event': $count history lines"
    [ "$count" -gt 0 ] || { echo "no '$event' in a decade of play" >&2; exit 1; }
done

echo "== The opening played through a screen reader (AT-SPI under Xvfb)"
bash tests/a11y/run_screen_reader_test.sh build/release/bin/kestrova

echo "== The Debian package"
bash scripts/package.sh

echo "== The map as the game paints it"
build/release/bin/kestrova-map-preview --days 365 --out build/release/map-preview.png

echo "== Sanitizer build, tests and a century of play"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON \
    -DKESTROVA_WERROR=ON -DKESTROVA_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
# A century of computer-led play with every country checked after every day
# (README: "The soak"); LeakSanitizer looks for leaks at its exit.
build/sanitize/bin/kestrova-soak --years 100

echo "== All tests passed"
