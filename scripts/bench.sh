#!/usr/bin/env bash
# Kestrova's benchmark table: builds the release tree with the benchmarks,
# runs every benchmark with its baseline (measured in the same run, on this
# machine) and the desktop game's start-up, peak memory and idle CPU
# (scripts/measure_desktop.sh), and prints one table: time, baseline, ratio,
# goal, met. Arguments go to Google Benchmark (e.g. --benchmark_filter=Warp).
# Run it on a quiet machine: the goals are times.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON -DKESTROVA_BENCH=ON
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target kestrova_bench kestrova_desktop_probe \
    kestrova_statistics_bench kestrova-sim

# The desktop game's start-up, peak memory and idle CPU (about a minute, and
# two more the first time, to make the long games).
figures=$(BUILD="$build" bash scripts/measure_desktop.sh)
figure() { sed -n "s/^$1 \([-0-9.]*\)$/\1/p" <<<"$figures"; }
"$build/bin/kestrova_bench" --desktop-startup-ms "$(figure startup_ms)" \
    --display-ready-ms "$(figure display_ready_ms)" --peak-memory-mb "$(figure peak_memory_mb)" \
    --peak-memory-1000-mb "$(figure peak_memory_1000_mb)" \
    --peak-memory-10000-mb "$(figure peak_memory_10000_mb)" \
    --before-zoom-memory-mb "$(figure before_zoom_memory_mb)" \
    --idle-cpu-percent "$(figure idle_cpu_percent)" "$@"
# The statistics window on a century of figures, against an empty chart.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/kestrova_statistics_bench"
