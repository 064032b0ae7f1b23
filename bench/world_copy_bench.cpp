// A copy of the world (the forecast's start) against a plain byte copy of as
// many bytes as the copy holds, the two taking turns in every iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_games.h"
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
