#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz-clang) and runs one or both of them:
#   bash scripts/fuzz.sh [load_game_fuzz|order_codec_fuzz|picture_fuzz|all] [SECONDS]
# (default: all, 600 seconds each, one after the other). New inputs go to
# build/fuzz-clang/corpus/<target>, a crash reproducer to
# build/fuzz-clang/artifacts/<target>/; the committed seeds in fuzz/corpus are
# only read. Exits non-zero when a target finds a fault.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
target=${1:-all}
seconds=${2:-600}
case "$target" in
    all) targets=(load_game_fuzz order_codec_fuzz picture_fuzz) ;;
    load_game_fuzz | order_codec_fuzz | picture_fuzz) targets=("$target") ;;
    *) echo "unknown target '$target': load_game_fuzz, order_codec_fuzz, picture_fuzz or all" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] ||
    { echo "'$seconds' is not a number of seconds" >&2; exit 2; }

bash scripts/setup.sh
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else
        echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build/fuzz-clang
sanitizers=fuzzer-no-link,address,undefined,float-divide-by-zero
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-O1 -fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-divide-by-zero" \
    -DKESTROVA_LIBFUZZER=ON -DKESTROVA_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
status=0
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    log=$build/$t.log
    echo "== $t for $seconds seconds (log: $log)"
    # The picture decoders print a line for every bad file; their stderr is
    # closed (libFuzzer's own output and sanitizer reports still show).
    quiet=0
    [ "$t" = picture_fuzz ] && quiet=2
    set +e
    "$build/bin/$t" -max_total_time="$seconds" -detect_leaks=1 -timeout=60 -rss_limit_mb=4096 \
        -close_fd_mask="$quiet" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
        "$build/corpus/$t" "fuzz/corpus/$t" > "$log" 2>&1
    rc=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "  $runs executions, exit status $rc"
    if [ "$rc" -ne 0 ]; then
        status=1
        tail -n 40 "$log"
        ls "$build/artifacts/$t/"
    fi
done
exit "$status"
