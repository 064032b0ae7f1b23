#!/usr/bin/env bash
# Plays a tournament on a Slurm cluster: a job array of SHARDS tasks, task K
# playing the K-th slice (kestrova-sim --shard K/SHARDS), and a job that
# waits for all of them to succeed, then merges their results into OUTDIR:
#   OUTDIR/table.txt      the tournament's table
#   OUTDIR/results.jsonl  every game's result, by game number
#   OUTDIR/shards/        each task's results; OUTDIR/logs/ their output
#
#   scripts/slurm-tournament.sh GAMES YEARS SHARDS OUTDIR [kestrova-sim options]
#
# The options go to every task (--level, --player G --strategy NAME,
# --first-game S, --jobs J, --data DIR); each task uses as many threads as
# Slurm gives it processors unless --jobs says otherwise. The program is
# KESTROVA_SIM, or kestrova-sim on the PATH, or this tree's release build;
# it and OUTDIR must be reachable under the same path from every node.
# KESTROVA_CPUS_PER_TASK (default 8) is each task's --cpus-per-task; sbatch
# reads its other settings from its own SBATCH_* variables (SBATCH_PARTITION,
# SBATCH_TIMELIMIT, ...). Prints the two job ids.
set -euo pipefail

usage() {
    echo "usage: $0 GAMES YEARS SHARDS OUTDIR [kestrova-sim options]" >&2
    exit 2
}
[ $# -ge 4 ] || usage
games=$1 years=$2 shards=$3 outdir=$4
shift 4
for n in "$games" "$years" "$shards"; do
    [[ $n =~ ^[1-9][0-9]{0,6}$ ]] || { echo "$0: '$n' is not a positive number" >&2; usage; }
done
[ "$shards" -le "$games" ] || { echo "$0: more shards ($shards) than games ($games)" >&2; exit 2; }
command -v sbatch >/dev/null || { echo "$0: sbatch not found: is this a Slurm machine?" >&2; exit 1; }

root=$(cd "$(dirname "$0")/.." && pwd)
sim=${KESTROVA_SIM:-$(command -v kestrova-sim || echo "$root/build/release/bin/kestrova-sim")}
[ -x "$sim" ] || { echo "$0: no kestrova-sim at '$sim' (set KESTROVA_SIM)" >&2; exit 1; }
sim=$(realpath "$sim")
mkdir -p "$outdir/shards" "$outdir/logs"
outdir=$(realpath "$outdir")
# A merge must not take an earlier tournament's shards for this one's.
rm -f "$outdir"/shards/shard-*.jsonl

# The batch scripts are written into OUTDIR, so what ran can be read there.
quoted_options=$(printf ' %q' "$@")
cat >"$outdir/shard.sbatch" <<SHARD
#!/usr/bin/env bash
# Task K of the array plays shard K of $shards.
set -euo pipefail
k=\${SLURM_ARRAY_TASK_ID:?run as a task of a Slurm job array}
exec $(printf '%q' "$sim") --tournament --games $games --years $years --shard "\$k/$shards" \\
    --results $(printf '%q' "$outdir")/shards/shard-"\$k".jsonl$quoted_options
SHARD
cat >"$outdir/merge.sbatch" <<MERGE
#!/usr/bin/env bash
# Once every shard succeeded: their results merged, checked, tabled.
set -euo pipefail
cd $(printf '%q' "$outdir")
$(printf '%q' "$sim") --merge shards/shard-*.jsonl --results results.jsonl >table.txt.new
mv table.txt.new table.txt
cat table.txt
MERGE

array=$(sbatch --parsable --job-name=kestrova-tournament --array="1-$shards" \
    --cpus-per-task="${KESTROVA_CPUS_PER_TASK:-8}" --output="$outdir/logs/shard-%a.out" \
    "$outdir/shard.sbatch")
array=${array%%;*}
merge=$(sbatch --parsable --job-name=kestrova-merge --dependency="afterok:$array" \
    --kill-on-invalid-dep=yes --output="$outdir/logs/merge.out" "$outdir/merge.sbatch")
merge=${merge%%;*}
echo "shards: job $array (array 1-$shards); merge: job $merge, after every shard succeeded"
echo "the table will be in $outdir/table.txt"
