#!/usr/bin/env bash
# The game through a screen reader's eyes, end to end: the game runs under
# Xvfb with a session bus and AT-SPI, and play_by_screen_reader.py plays its
# opening through the accessibility interface (Qt's offscreen platform has no
# AT-SPI bridge, so this needs an X server). Usage: run_screen_reader_test.sh GAME
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'kill ${xpid:-} 2>/dev/null || true; rm -rf "$scratch"' EXIT

for n in $(seq 60 99); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export DISPLAY=$display XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
    XDG_RUNTIME_DIR=$scratch/run QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    NO_AT_BRIDGE=0 LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 1
    "$0" --seed 1 >"$1/game.log" 2>&1 &
    game=$!
    status=0
    timeout 120 /usr/bin/python3 "$2/play_by_screen_reader.py" || status=$?
    kill $game 2>/dev/null || true
    [ $status -eq 0 ] || { echo "the game said:"; cat "$1/game.log"; }
    exit $status
' "$game" "$scratch" "$here" 2> >(grep -v "Failed to set fd limit" >&2)
