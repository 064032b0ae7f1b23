#!/usr/bin/env bash
# A small tournament played by GNU parallel in four shards, as the README's
# recipe plays one over many machines (here ':' names this one), merged,
# against the same tournament played in one run: the same table, the same
# results, byte for byte.
#   tournament_parallel.sh KESTROVA_SIM
set -euo pipefail

sim=$1
if ! command -v parallel >/dev/null; then
    echo "GNU parallel is missing (Debian's 'parallel'; scripts/setup.sh installs it)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Four years: the first year or so of two numbers can play alike.
args=(--tournament --games 10 --years 4 --first-game 7 --level easy --player 6
      --strategy strike-weakest --jobs 2 --quiet)
"$sim" "${args[@]}" --results "$work/one.jsonl" >"$work/one.txt"

run_shards() {
    parallel --will-cite -q --sshlogin 4/: --joblog "$work/jobs.log" --resume \
        "$sim" "${args[@]}" --shard {}/4 --results "$work/shard-{}.jsonl" ::: 1 2 3 4 \
        >"$work/shards.txt"
}
run_shards
[ "$(wc -l <"$work/jobs.log")" -eq 5 ] || { echo "not four jobs in the log:" >&2; cat "$work/jobs.log" >&2; exit 1; }
# Resumed, the finished shards are not played again.
run_shards
[ "$(wc -l <"$work/jobs.log")" -eq 5 ] || { echo "--resume played shards again" >&2; exit 1; }
[ ! -s "$work/shards.txt" ] || { echo "--resume played shards again" >&2; exit 1; }

"$sim" --merge "$work"/shard-*.jsonl --results "$work/merged.jsonl" >"$work/merged.txt"
diff "$work/one.txt" "$work/merged.txt"
cmp "$work/one.jsonl" "$work/merged.jsonl"
[ "$(wc -l <"$work/merged.jsonl")" -eq 10 ]
echo "four shards through GNU parallel, merged: the same table and results as one run"
