// A copy of the world (the forecast's start) against a plain byte copy of as
// many bytes as the copy holds, the two taking turns in every iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_games.h"
#include "simulation/forecast.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/weapon.h"
#include "world/world.h"

using namespace kestrova;

namespace {

size_t text_bytes(const std::string& s) {
    // Within the object up to the short-string capacity.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// What the copy holds: the world object, its countries, groups, politics
// and weapons, and the texts they own.
size_t copied_bytes(const World& world) {
    size_t n = sizeof(World) + text_bytes(world.today.history);
    for (const auto& t : world.today.unrecorded) n += sizeof(t) + text_bytes(t);
    n += world.today.owner_index.owner_groups().capacity();
    for (const auto& c : world.countries)
        if (c) n += sizeof(Country) + text_bytes(c->name);
    for (const auto& g : world.groups)
        if (g) n += sizeof(Group) + text_bytes(g->name) + text_bytes(g->flag_file);
    for (const auto& p : world.politics)
        if (p) n += sizeof(Politic) + text_bytes(p->name);
    for (const auto& w : world.weapons)
        if (w) n += sizeof(Weapon) + text_bytes(w->name);
    return n;
}

void BM_WorldCopyAgainstByteCopy(benchmark::State& state) {
    auto game = bench::started_game();
    game->play(200, 1);
    const World& world = game->world;
    const size_t bytes = copied_bytes(world);
    std::vector<std::byte> from(bytes, std::byte{1}), to(bytes);
    using Clock = std::chrono::steady_clock;
    double byte_seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        auto copy = std::make_unique<World>(world);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        copy.reset();
        byte_seconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["byte_copy_ms"] =
        benchmark::Counter(byte_seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
    state.counters["copied_bytes"] = double(bytes);
}
BENCHMARK(BM_WorldCopyAgainstByteCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A computer send between neighbours on the real map: the country with the
// largest army and its nearest country of another group, the whole army.
ProposedSend neighbours_send(const World& w) {
    uint8_t from = w.today.first_country;
    for (int i = w.today.first_country; i <= w.today.last_country; ++i)
        if (w.countries[size_t(i)] && w.countries[size_t(i)]->infantry > w.countries[from]->infantry)
            from = uint8_t(i);
    const Country& f = *w.countries[from];
    int32_t best = INT32_MAX;
    uint8_t to = 0;
    for (int i = w.today.first_country; i <= w.today.last_country; ++i) {
        const Country* c = w.countries[size_t(i)].get();
        if (!c || c->group == f.group) continue;
        if (const int32_t d = Country::FindDistance(&f, c); d < best) best = d, to = uint8_t(i);
    }
    return {from, to, Army{f.infantry, f.tank, f.marine, f.airforce, f.missile, 0, 0}};
}

// The forecast of 9 copies (its own and 8 more) on 2 threads, with and
// without what it takes; the baseline plays as many days of one copy
// alone on one thread.
void forecast_bench(benchmark::State& state, bool what_it_takes) {
    auto game = bench::started_game();
    const ProposedSend send = neighbours_send(game->world);
    ForecastOptions options;
    options.threads = 2;
    options.what_it_takes = what_it_takes;
    int64_t days = 0;
    size_t peak_copies = 0;
    for (auto _ : state) {
        const Forecast f = forecast(game->world, send, options);
        benchmark::DoNotOptimize(f.copies.data());
        for (const CopyOutcome& c : f.copies) days += c.days_played;
        peak_copies = 1 + size_t(options.threads);
        state.counters["takes_percent"] = f.takes_percent ? *f.takes_percent : -1;
        state.counters["outcome"] = double(f.copies[0].outcome);
    }
    state.counters["copy_days"] = double(days) / double(std::max<int64_t>(state.iterations(), 1));
    // What a forecast holds at once: the base copy and one per thread.
    state.counters["copies_held"] = double(peak_copies);
}
void BM_ForecastNineCopies(benchmark::State& state) {
    forecast_bench(state, false);
}
BENCHMARK(BM_ForecastNineCopies)->Unit(benchmark::kMillisecond);
void BM_ForecastWhatItTakes(benchmark::State& state) {
    forecast_bench(state, true);
}
BENCHMARK(BM_ForecastWhatItTakes)->Unit(benchmark::kMillisecond);

// The baseline: one computer-led day of the same game, as many times as a
// forecast of 9 copies of 30 days plays them on 2 threads (135 days).
void BM_ComputerLedDaysOfAForecast(benchmark::State& state) {
    auto game = bench::started_game();
    const World base(game->world);
    for (auto _ : state) {
        World copy(base);
        Running clock(copy);
        for (int d = 0; d < 135; ++d) clock.play_day();
        benchmark::DoNotOptimize(copy.today.day_count);
    }
}
BENCHMARK(BM_ComputerLedDaysOfAForecast)->Unit(benchmark::kMillisecond);

}  // namespace
