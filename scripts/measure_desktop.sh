#!/usr/bin/env bash
# The desktop game's own figures, from kestrova_desktop_probe on a 1920 x 1080
# screen with the display rasters (offscreen unless QT_QPA_PLATFORM says
# otherwise), one "name value" line each:
#   startup_ms         process creation to the start dialog, median of STARTUP_RUNS (7)
#   display_ready_ms   ... to the sharp map picture, median of the same runs
#   peak_memory_mb     VmHWM after PLAY_YEARS (100) game years at top speed,
#                      the view zoomed to fit, 1:1, 4x and 8x in turns
#   idle_cpu_percent   utime + stime over IDLE_SECONDS (30) of play at the
#                      default speed, in percent of one core
# scripts/bench.sh runs it after building; alone it needs build/release with
# the target kestrova_desktop_probe built (or BUILD=dir).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
probe="$root/${BUILD:-build/release}/bin/kestrova_desktop_probe"
if [ ! -x "$probe" ]; then
    echo "measure_desktop.sh: no $probe; run scripts/bench.sh, or build the target kestrova_desktop_probe" >&2
    exit 1
fi

# The probe's details go to standard error, without Qt's chatter about the
# offscreen platform and the missing sound device.
quiet() { grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR -e PulseAudio >&2 || true; }

"$probe" --startup "${STARTUP_RUNS:-7}" 2> >(quiet)
"$probe" --play "${PLAY_YEARS:-100}" 2> >(quiet) | grep -v '^years_played'
"$probe" --idle "${IDLE_SECONDS:-30}" 2> >(quiet)
