// The state's digest of one day, of either kind, on a game of the real map
// played some months: what every machine of a network game computes after
// every day, beside a day of play.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_games.h"
#include "simulation/running.h"
#include "world/world.h"
#include "world/world_state.h"

using namespace kestrova;

namespace {

void digest_bench(benchmark::State& state, DigestKind kind) {
    auto game = bench::started_game();
    game->play(200, 1);
    for (auto _ : state) benchmark::DoNotOptimize(digest(game->world, kind));
}
void BM_DigestFnvWords(benchmark::State& state) {
    digest_bench(state, DigestKind::fnv_words);
}
BENCHMARK(BM_DigestFnvWords)->Unit(benchmark::kMicrosecond);
void BM_DigestLanes(benchmark::State& state) {
    digest_bench(state, DigestKind::lanes);
}
BENCHMARK(BM_DigestLanes)->Unit(benchmark::kMicrosecond);

// A day of play of the same game, the players' groups led by players as in
// the network game's row (a copy each time, so that every day is the same).
void BM_DayOfPlayBesideTheDigest(benchmark::State& state) {
    auto game = bench::started_game();
    game->world.groups[2]->player = 1;
    game->world.groups[3]->player = 2;
    game->play(200, 1);
    const World base(game->world);
    auto copy = std::make_unique<World>(base);
    auto running = std::make_unique<Running>(*copy);
    int days = 0;
    for (auto _ : state) {
        running->play_day();
        if (++days == 365) {
            // Back to the same months, outside the time measured.
            state.PauseTiming();
            copy = std::make_unique<World>(base);
            running = std::make_unique<Running>(*copy);
            days = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DayOfPlayBesideTheDigest)->Unit(benchmark::kMicrosecond);

}  // namespace
