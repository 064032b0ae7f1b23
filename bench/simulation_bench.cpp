// The start-up warp and computer-led play on the real map, each against a
// bare loop over as many country-days.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/headless_game.h"
#include "bench_games.h"
#include "simulation/running.h"
#include "world/default_world.h"

using namespace kestrova;

namespace {

using bench::load_map_or_say;
using bench::started_game;

constexpr int kCountries = 157;

// One step of a figure per country and day, each depending on the last: the
// least any day of any country can cost.
void bare_country_days(int64_t days) {
    std::array<uint64_t, kCountries> figures{};
    for (int64_t d = 0; d < days; ++d) {
        for (uint64_t& f : figures) f += (f >> 7) + 1;
        benchmark::DoNotOptimize(figures.data());
    }
    benchmark::ClobberMemory();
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

void BM_BareLoopOverWarpCountryDays(benchmark::State& state) {
    for (auto _ : state) bare_country_days(warp_days);
}
BENCHMARK(BM_BareLoopOverWarpCountryDays)->Unit(benchmark::kMillisecond);

// One day after another of the same game; a new game when it ends.
void BM_ComputerLedDay(benchmark::State& state) {
    auto game = started_game();
    for (auto _ : state) {
        if (game->play(1) == 0) {
            state.PauseTiming();
            game = started_game();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ComputerLedDay)->Unit(benchmark::kMicrosecond);

// Every computer country looks at every country each day: the least a
// computer-led day can cost.
struct Look {
    float x, y;
    int32_t army;
    uint8_t group;
};
using Looks = std::array<Look, kCountries>;

Looks looks() {
    Looks countries{};
    for (int i = 0; i < kCountries; ++i)
        countries[size_t(i)] = {float(i * 7 % 1160), float(i * 13 % 740), i * 1000, uint8_t(i % 9)};
    return countries;
}

void bare_look(const Looks& countries) {
    int best = 0;
    for (const Look& from : countries) {
        float nearest = 1e30f;
        for (const Look& to : countries) {
            if (to.group == from.group) continue;
            const float d = (to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y);
            if (d < nearest) {
                nearest = d;
                best += to.army;
            }
        }
    }
    benchmark::DoNotOptimize(best);
}

void BM_BareLookOfEveryCountryAtEvery(benchmark::State& state) {
    const Looks countries = looks();
    for (auto _ : state) bare_look(countries);
}
BENCHMARK(BM_BareLookOfEveryCountryAtEvery)->Unit(benchmark::kMicrosecond);

// The day and the bare look in turns in every iteration, as the full-map
// rows pair the kernel with the copy: on a shared machine the load swings
// between two benchmarks run one after the other, hardly between two halves
// of one iteration. The day's time is the benchmark's; the look's is the
// counter "look_ms". Which goes first alternates, so that neither always
// finds the caches as the other left them.
void BM_ComputerLedDayAgainstLook(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Looks countries = looks();
    auto game = started_game();
    double look_seconds = 0;
    int64_t turn = 0;
    for (auto _ : state) {
        const bool look_first = turn++ % 2 == 0;
        double look = 0;
        if (look_first) {
            const auto t0 = Clock::now();
            bare_look(countries);
            look = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        double day = 0;
        for (int64_t played = 0; played == 0;) {
            const auto t1 = Clock::now();
            played = game->play(1);
            day = std::chrono::duration<double>(Clock::now() - t1).count();
            if (played == 0) game = started_game();  // untimed: a new game when one ends
        }
        if (!look_first) {
            const auto t2 = Clock::now();
            bare_look(countries);
            look = std::chrono::duration<double>(Clock::now() - t2).count();
        }
        look_seconds += look;
        state.SetIterationTime(day);
    }
    state.counters["look_ms"] =
        benchmark::Counter(look_seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_ComputerLedDayAgainstLook)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComputerLedDays(benchmark::State& state) {
    const int64_t days = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto game = started_game();
        state.ResumeTiming();
        const int64_t played = game->play(days);
        state.counters["days_played"] = double(played);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComputerLedDays)->Arg(36500)->Unit(benchmark::kMillisecond);

void BM_BareLoopOverCenturyCountryDays(benchmark::State& state) {
    for (auto _ : state) bare_country_days(36500);
}
BENCHMARK(BM_BareLoopOverCenturyCountryDays)->Unit(benchmark::kMillisecond);

}  // namespace
