// What recording the events and the monthly statistics costs a computer-led
// century: the same century with recording on and off, in pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "app/headless_game.h"
#include "bench_games.h"

using namespace kestrova;

namespace {

using bench::started_game;

// The seconds one month-long piece of play takes.
double piece_seconds(HeadlessGame& game, int64_t days) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(game.play(days));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return taken.count();
}

// One pair: the same century played twice, with recording on and off, in
// turns of 30 days (which goes first alternating), so that a load coming
// and going on a shared machine falls on both alike. The seconds of each.
// Which game is made first alternates too, so that neither keeps the
// better place in memory.
std::pair<double, double> century_pair(bool on_made_first) {
    auto first = started_game(on_made_first);
    auto second = started_game(!on_made_first);
    auto& on = on_made_first ? first : second;
    auto& off = on_made_first ? second : first;
    double on_seconds = 0, off_seconds = 0;
    constexpr int64_t century = 36500, piece = 30;
    for (int64_t played = 0, turn = 0; played < century; played += piece, ++turn) {
        const int64_t days = std::min(piece, century - played);
        if (turn % 2 == 0) {
            on_seconds += piece_seconds(*on, days);
            off_seconds += piece_seconds(*off, days);
        } else {
            off_seconds += piece_seconds(*off, days);
            on_seconds += piece_seconds(*on, days);
        }
    }
    return {on_seconds, off_seconds};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The ratio is the median of the pairs' ratios; the time shown is the
// median of the recorded centuries.
void BM_RecordingAgainstNone(benchmark::State& state) {
    const int pairs = int(state.range(0));
    for (auto _ : state) {
        std::vector<double> on, off, ratios;
        for (int p = 0; p < pairs; ++p) {
            const auto [on_seconds, off_seconds] = century_pair(p % 2 == 0);
            on.push_back(on_seconds);
            off.push_back(off_seconds);
            ratios.push_back(on_seconds / off_seconds);
        }
        state.SetIterationTime(median(on));
        state.counters["off_ms"] = median(off) * 1000;
        state.counters["pair_ratio"] = median(ratios);
    }
}
BENCHMARK(BM_RecordingAgainstNone)
    ->Arg(5)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
