#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch
# folder and plays a month with the kestrova-sim found there: it must read
# the data it was installed with and play as the tree's own runner does.
#   package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/kestrova_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single kestrova_*.deb made"
deb=${debs[0]}

# What a Debian 12 system needs to run it, named for apt.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6charts6 libqt6multimedia6 libzstd1 qt6-image-formats-plugins \
    libqt6svg6 fonts-dejavu-core; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb --field "$deb" Package)" = kestrova ] || fail "package name"
# Qt's own texts in the game's languages (the game's are built into it).
grep -q "qt6-translations-l10n" <<<"$(dpkg-deb --field "$deb" Recommends)" || fail "Recommends lacks Qt's translations"

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
for file in usr/bin/kestrova usr/bin/kestrova-sim \
    usr/share/kestrova/qvs/frontier.tif usr/share/kestrova/qvs/bump.tif \
    usr/share/kestrova/help/index.html usr/share/kestrova/help/main-window.svg \
    usr/share/kestrova/help/fr/index.html usr/share/kestrova/help/de/index.html \
    usr/share/applications/org.kestrova.kestrova.desktop \
    usr/share/metainfo/org.kestrova.kestrova.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/kestrova.svg usr/share/doc/kestrova/LICENSE; do
    [ -f "$root/$file" ] || fail "missing $file"
done

desktop-file-validate "$root/usr/share/applications/org.kestrova.kestrova.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrova.kestrova.metainfo.xml"

# No data beside the installed programs: they must find it in ../share/kestrova.
[ ! -e "$root/usr/bin/qvs" ] || fail "data beside the installed programs"
"$root/usr/bin/kestrova-sim" --days 31 --history > "$scratch/installed.txt"
"$build/bin/kestrova-sim" --days 31 --history > "$scratch/tree.txt"
grep -q "^January 1, 2066	The day it all started" "$scratch/installed.txt" || fail "no history"
grep -q "February 1, 2066" "$scratch/installed.txt" || fail "the month was not played"
cmp "$scratch/installed.txt" "$scratch/tree.txt" || fail "the installed runner plays otherwise"
"$root/usr/bin/kestrova" --help | grep -q "^Usage: kestrova" || fail "the installed game does not start"

# Without its data it says so and stops.
mv "$root/usr/share/kestrova" "$root/usr/share/elsewhere"
if "$root/usr/bin/kestrova-sim" --days 1 > /dev/null 2> "$scratch/error.txt"; then
    fail "played without its data"
fi
grep -q "frontier.tif" "$scratch/error.txt" || fail "no message naming the data"
echo "package test: $(basename "$deb") unpacked and played a month"
