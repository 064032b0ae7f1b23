// Start-up warp and a century of computer-led play on the real map.
#include <benchmark/benchmark.h>

#include <iostream>

#include "app/headless_game.h"
#include "simulation/running.h"
#include "world/default_world.h"

using namespace kestrova;

namespace {

void load_map_or_say(HeadlessGame& game) {
    std::string error;
    if (!game.load_map(KESTROVA_SOURCE_DATA "/qvs", error)) {
        std::cerr << "benchmark needs the map raster: " << error << "\n";
        std::exit(1);
    }
}

void BM_Warp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        build_default_world(*world);
        state.ResumeTiming();
        warp(world->countries, world->today);
        benchmark::DoNotOptimize(world->countries[23]->population);
    }
}
BENCHMARK(BM_Warp)->Unit(benchmark::kMillisecond);

void BM_ComputerLedDays(benchmark::State& state) {
    const int64_t days = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>();
        load_map_or_say(*game);
        game->warp();
        game->start();
        state.ResumeTiming();
        const int64_t played = game->play(days, 1);
        state.counters["days_played"] = double(played);
    }
}
BENCHMARK(BM_ComputerLedDays)->Arg(3650)->Arg(36500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
