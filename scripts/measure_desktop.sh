#!/usr/bin/env bash
# The desktop game's own figures, from kestrova_desktop_probe on a 1920 x 1080
# screen with the display rasters (offscreen unless QT_QPA_PLATFORM says
# otherwise), one "name value" line each:
#   startup_ms           process creation to the start dialog, median of STARTUP_RUNS (7)
#   display_ready_ms     ... to the sharp map picture, median of the same runs
#   peak_memory_mb       VmHWM after PLAY_YEARS (10) game years at top speed with the
#                        statistics window and the war summary open, the view zoomed
#                        to fit, 1:1, 4x and 8x in turns, then the editor opened
#   peak_memory_1000_mb  the same, playing on a game saved at 1 000 years
#   peak_memory_10000_mb the same, playing on a game saved at 10 000 years
#   before_zoom_memory_mb  VmHWM before the first zoom past 1:1: a new game with
#                        those windows open on a 1280 x 720 screen, whose fit is
#                        below 1:1
#   idle_cpu_percent     utime + stime over IDLE_SECONDS (30) of play at the
#                        default speed, in percent of one core
# The long games are made once by kestrova-sim (the 10 000 years take a minute
# or two) into the build folder and kept there.
# scripts/bench.sh runs it after building; alone it needs build/release with
# the targets kestrova_desktop_probe and kestrova-sim built (or BUILD=dir).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${BUILD:-build/release}"
probe="$build/bin/kestrova_desktop_probe"
sim="$build/bin/kestrova-sim"
for program in "$probe" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "measure_desktop.sh: no $program; run scripts/bench.sh, or build the targets kestrova_desktop_probe and kestrova-sim" >&2
        exit 1
    fi
done

# The probe's details go to standard error, without Qt's chatter about the
# offscreen platform and the missing sound device.
quiet() { grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR -e PulseAudio -e 'support raise' >&2 || true; }

# A game of YEARS years played by the computer, group 0 led by the player,
# saved once under the build folder: written to a temporary name first, so
# that a run cut short leaves no half-made game behind.
long_game() {
    local years=$1 file="$build/bench_games/game_$1_years.kst"
    if [ ! -s "$file" ]; then
        mkdir -p "$build/bench_games"
        echo "measure_desktop.sh: playing $years years once for $file" >&2
        "$sim" --seed 1 --player 0 --days $((years * 365 + years / 4)) --save "$file.part" >/dev/null
        mv "$file.part" "$file"
    fi
    echo "$file"
}
game_1000=$(long_game 1000)
game_10000=$(long_game 10000)

"$probe" --startup "${STARTUP_RUNS:-7}" 2> >(quiet)
"$probe" --play "${PLAY_YEARS:-10}" 2> >(quiet) | grep '^peak_memory_mb'
"$probe" --play "${PLAY_YEARS:-10}" --load "$game_1000" 2> >(quiet) |
    sed -n 's/^peak_memory_mb /peak_memory_1000_mb /p'
"$probe" --play "${PLAY_YEARS:-10}" --load "$game_10000" 2> >(quiet) |
    sed -n 's/^peak_memory_mb /peak_memory_10000_mb /p'
"$probe" --screen 1280x720 --play "${PLAY_YEARS:-10}" 2> >(quiet) | grep '^before_zoom_memory_mb'
"$probe" --idle "${IDLE_SECONDS:-30}" 2> >(quiet)
