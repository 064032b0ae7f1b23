// What recording the events and the monthly statistics costs a computer-led
// century: the same century with recording on and off, in pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/headless_game.h"

using namespace kestrova;

namespace {

std::unique_ptr<HeadlessGame> started_game(bool recording) {
    auto game = std::make_unique<HeadlessGame>();
    std::string error;
    if (!game->load_map(KESTROVA_SOURCE_DATA "/qvs", error)) {
        std::cerr << "benchmark needs the map raster: " << error << "\n";
        std::exit(1);
    }
    game->warp();
    game->world.today.recording = recording;
    game->start();
    return game;
}

double century_seconds(bool recording) {
    auto game = started_game(recording);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(game->play(36500, 1));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return taken.count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each pair plays the century with recording off and on, the order
// alternating from pair to pair, so that a load coming or going on the
// machine favours neither; the ratio is the median of the pairs' ratios.
// The time shown is the median of the recorded centuries.
void BM_RecordingAgainstNone(benchmark::State& state) {
    const int pairs = int(state.range(0));
    for (auto _ : state) {
        std::vector<double> on, off, ratios;
        for (int p = 0; p < pairs; ++p) {
            const bool on_first = p % 2 == 1;
            const double first = century_seconds(on_first);
            const double second = century_seconds(!on_first);
            on.push_back(on_first ? first : second);
            off.push_back(on_first ? second : first);
            ratios.push_back(on.back() / off.back());
        }
        state.SetIterationTime(median(on));
        state.counters["off_ms"] = median(off) * 1000;
        state.counters["pair_ratio"] = median(ratios);
    }
}
BENCHMARK(BM_RecordingAgainstNone)
    ->Arg(7)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
