#!/usr/bin/env bash
# Measures how hard each level is: for each of several groups and each level
# (easy, normal, hard), a tournament of GAMES numbered games (1 to GAMES) of
# at most YEARS years in which player 1 leads the group with the built-in
# strike-weakest strategy (kestrova-sim --tournament --help; the manual's
# "Difficulty levels" says what it does) and the computer leads the rest.
# Writes the player's win rates with their 95 % Wilson intervals, the games
# its group held out to the end and its mean final share into the manual
# (data/help/index.html, between the difficulty-table markers), saying
# when, how and with which build they were measured.
#
#   scripts/difficulty.sh [GAMES] [YEARS]      (default 400 games of 100 years)
#
# KESTROVA_SIM names the program (default: this tree's release build, built
# first); KESTROVA_GROUPS the groups (default "3 6 1 2"); every tournament
# uses all the processors. 4 groups x 3 levels x 400 centuries took about
# 16 minutes on the 15 cores of the build machine, shared with other work.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
games=${1:-400}
years=${2:-100}
groups=${KESTROVA_GROUPS:-"3 6 1 2"}
manual=data/help/index.html
if [ -z "${KESTROVA_SIM:-}" ]; then
    bash scripts/setup.sh
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON >/dev/null
    cmake --build build/release --target kestrova-sim
    KESTROVA_SIM=build/release/bin/kestrova-sim
fi
sim=$KESTROVA_SIM
grep -q '<!-- difficulty-table-begin -->' "$manual" && grep -q '<!-- difficulty-table-end -->' "$manual" ||
    { echo "$0: $manual has no difficulty-table markers" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
began=$(date -u +%s)
when=$(date -u '+%-d %B %Y, %H:%M UTC')
levels="easy normal hard"

for group in $groups; do
    for level in $levels; do
        echo "== group $group, $level" >&2
        "$sim" --tournament --games "$games" --years "$years" --level "$level" --player "$group" \
            --strategy strike-weakest --results "$work/$group-$level.jsonl" >"$work/$group-$level.txt"
    done
done
minutes=$(( ($(date -u +%s) - began + 59) / 60 ))
build=$(sed -n '1s/.*"build":"\([^"]*\)".*/\1/p' "$work/$(set -- $groups; echo "$1")-easy.jsonl")

# One cell: the win rate and its interval, then how often the group held
# out and its mean final share, from the tournament's own table.
cell() {
    local table=$1 group=$2
    local line row
    line=$(grep '^The scripted player' "$table")
    row=$(grep -E "^$group .* \*" "$table")
    local won rate low high held share
    won=$(sed -E 's/.* won ([0-9]+) of .*/\1/' <<<"$line")
    rate=$(sed -E 's/.* games: ([0-9.]+) %.*/\1/' <<<"$line")
    low=$(sed -E 's/.*interval ([0-9.]+) % to.*/\1/' <<<"$line")
    high=$(sed -E 's/.* to ([0-9.]+) %\).*/\1/' <<<"$line")
    held=$(sed -E 's/.*at the end of ([0-9]+)\..*/\1/' <<<"$line")
    share=$(awk '{print $(NF-1)}' <<<"$row")
    echo "<td class=\"num\">$won ($rate&nbsp;%, $low&ndash;$high&nbsp;%)</td><td class=\"num\">$held</td><td class=\"num\">$share&nbsp;%</td>"
}

{
    echo '<!-- difficulty-table-begin -->'
    echo '<!-- Written by scripts/difficulty.sh; run it again to measure afresh. -->'
    echo "<p>How hard the levels are, measured: player 1 led one group with a simple rule, the computer every other group, in $games games of at most $years years for each group and level (game numbers 1 to $games, each its own world; a game not ended after $years years goes to the group with the largest share of the world's power). The rule, <em>strike-weakest</em>: on the first of each month your group's strongest country (the largest power figure) sends half of each kind of its travelling army at the weakest of its five nearest enemy countries (the least power figure; an enemy is a country the computer would attack, not at war with a third party); it buys nothing and changes no tax. Each cell gives the games the group won, as a share with its 95&nbsp;% interval (Wilson's), then the games at whose end it still held a country, and its mean final share of the world's power.</p>"
    echo '<div class="table-wrap">'
    echo '<table class="compact">'
    echo "  <caption>The strike-weakest player's results, $games games per cell</caption>"
    printf '  <thead><tr><th scope="col" rowspan="2">Group</th>'
    for level in $levels; do printf '<th scope="colgroup" colspan="3">%s</th>' "${level^}"; done
    printf '</tr>\n  <tr>'
    for level in $levels; do printf '<th scope="col" class="num">won</th><th scope="col" class="num">held out</th><th scope="col" class="num">share</th>'; done
    echo '</tr></thead>'
    echo '  <tbody>'
    for group in $groups; do
        name=$(grep '^Group [0-9]' "$work/$group-easy.txt" | sed -E 's/^Group [0-9]+ \((.*)\) is led.*/\1/')
        printf '    <tr><td>%s</td>' "$name"
        for level in $levels; do printf '%s' "$(cell "$work/$group-$level.txt" "$group")"; done
        echo '</tr>'
    done
    echo '  </tbody>'
    echo '</table>'
    echo '</div>'
    echo "<p class=\"note\">Measured on $when with build $build by <code>scripts/difficulty.sh $games $years</code> (<code>kestrova-sim --tournament --games $games --years $years --level L --player G --strategy strike-weakest</code> for each level L and group G), in about $minutes minutes on the $(nproc) processors of the build machine.</p>"
    echo '<!-- difficulty-table-end -->'
} >"$work/table.html"

awk -v table="$work/table.html" '
    /<!-- difficulty-table-begin -->/ { while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- difficulty-table-end -->/ { skip = 0; next }
    !skip { print }
' "$manual" >"$work/index.html"
cat "$work/index.html" >"$manual"
echo "The table is in $manual (measured in $minutes minutes)." >&2
