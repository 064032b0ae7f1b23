#!/usr/bin/env bash
# Whether apt finds every package the Debian package depends on, with all of
# theirs, as for a system with nothing installed: apt is pointed at an empty
# package status. Skipped (exit 77) when apt has no package lists.
#   dependencies_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
if ! ls /var/lib/apt/lists/*_Packages* > /dev/null 2>&1; then
    echo "no apt package lists (apt-get update makes them): dependencies not checked"
    exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-deps-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/out/kestrova_*.deb)
: > "$scratch/status"
apt-get install --simulate -o Dir::State::status="$scratch/status" "$deb" > "$scratch/apt.txt" 2>&1 ||
    { cat "$scratch/apt.txt" >&2; exit 1; }
grep -q "^Inst kestrova " "$scratch/apt.txt" || { cat "$scratch/apt.txt" >&2; exit 1; }
echo "apt would install kestrova with $(grep -c '^Inst ' "$scratch/apt.txt") packages in all"
