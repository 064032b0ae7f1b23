#!/usr/bin/env bash
# Kestrova's benchmark table: builds the release tree with the benchmarks,
# runs every benchmark with its baseline (measured in the same run, on this
# machine) and the start-up, and prints one table: time, baseline, ratio,
# goal, met. Arguments go to Google Benchmark (e.g. --benchmark_filter=Warp).
# Run it on a quiet machine: the goals are times.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_BENCH=ON
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target kestrova_bench kestrova_startup_bench \
    kestrova_statistics_bench

# The start-up, from the process's start to the start dialog on screen.
startup_ms=$(QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/kestrova_startup_bench" |
    sed -n 's/^start dialog shown \([0-9]*\) ms.*/\1/p')
"$build/bin/kestrova_bench" --startup-ms "${startup_ms:-0}" "$@"
# The statistics window on a century of figures, against an empty chart.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/kestrova_statistics_bench"
