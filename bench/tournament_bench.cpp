// A tournament's games on threads: a century's cost per core against the
// same games played one by one as kestrova-sim plays them, and the scaling
// from one thread to min(nproc, 8) with as many games per thread, each pair
// measured in the same iteration so that a load coming and going falls on
// both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_game.h"
#include "app/tournament.h"
#include "app/tournament_command.h"
#include "bench_games.h"
#include "map/map_raster.h"
#include "platform/image_file.h"

namespace kestrova::bench {

namespace {

// Ten years of four games a thread: long enough that a game's start (the
// world built, the raster scanned, the warp) is a small part, short enough
// for five repetitions at eight threads.
constexpr int years = 10;
constexpr int games_per_thread = 4;

const MapRaster& real_map() {
    static const MapRaster map = [] {
        std::string error;
        auto raster = load_grey_raster(KESTROVA_SOURCE_DATA "/qvs/frontier.tif", 1160, 740, error);
        if (!raster) {
            std::fprintf(stderr, "benchmark needs the map raster: %s\n", error.c_str());
            std::exit(1);
        }
        return MapRaster(raster->width, raster->height, std::move(raster->pixels), {});
    }();
    return map;
}

// The processor time of every thread of this process, in seconds.
double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double seconds_since(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The games played by the tournament on `threads` threads; its seconds.
double tournament_seconds(uint32_t first, int games, int threads) {
    TournamentPlay play;
    play.map = &real_map();
    play.years = years;
    std::vector<uint32_t> numbers(static_cast<size_t>(games));
    std::iota(numbers.begin(), numbers.end(), first);
    const auto began = std::chrono::steady_clock::now();
    const auto results = play_tournament_games(play, numbers, threads);
    benchmark::DoNotOptimize(results.data());
    return seconds_since(began);
}

// The same games one after another, each as kestrova-sim plays one.
double plain_seconds(uint32_t first, int games) {
    const auto began = std::chrono::steady_clock::now();
    for (int g = 0; g < games; ++g) {
        HeadlessGame game(first + uint32_t(g));
        game.use_map(real_map());
        game.warp();
        game.start();
        benchmark::DoNotOptimize(game.play(int64_t(years) * 365, 1));
    }
    return seconds_since(began);
}

int most_threads() {
    return std::min(default_tournament_jobs(), 8);
}

}  // namespace

// Time per computer-led century on one thread; the baseline, the same games
// played plainly, game by game in turns (which goes first alternating), so
// that a load coming and going falls on both alike.
void BM_TournamentCenturyPerCore(benchmark::State& state) {
    const double centuries = double(games_per_thread) * years / 100;
    bool tournament_first = true;
    double plain_total = 0;
    for (auto _ : state) {
        double t = 0, p = 0;
        for (uint32_t game = 1; game <= uint32_t(games_per_thread); ++game) {
            if (tournament_first) {
                t += tournament_seconds(game, 1, 1);
                p += plain_seconds(game, 1);
            } else {
                p += plain_seconds(game, 1);
                t += tournament_seconds(game, 1, 1);
            }
            tournament_first = !tournament_first;
        }
        state.SetIterationTime(t / centuries);
        plain_total += p / centuries;
    }
    state.counters["plain_ms"] = 1000 * plain_total / double(state.iterations());
}
BENCHMARK(BM_TournamentCenturyPerCore)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Weak scaling: games_per_thread games on one thread, then that many per
// thread on min(nproc, 8) threads; the time of the many against the one.
// Linear is a ratio of 1; 80 % of linear is 1.25.
void BM_TournamentScaling(benchmark::State& state) {
    const int threads = most_threads();
    double one_total = 0, many_total = 0, one_cpu = 0, many_cpu = 0;
    for (auto _ : state) {
        const double cpu_before = process_cpu_seconds();
        const double one = tournament_seconds(1, games_per_thread, 1);
        const double cpu_between = process_cpu_seconds();
        const double many = tournament_seconds(1, games_per_thread * threads, threads);
        one_cpu += cpu_between - cpu_before;
        many_cpu += process_cpu_seconds() - cpu_between;
        state.SetIterationTime(many);
        one_total += one;
        many_total += many;
    }
    const double n = double(state.iterations());
    state.counters["one_ms"] = 1000 * one_total / n;
    // What a game costs a processor at that many threads against one: above
    // 1 the threads slow each other (caches, memory); a wall-clock ratio
    // above this one is the machine's other load.
    state.counters["cpu_ratio"] = many_cpu / threads / one_cpu;
    state.counters["threads"] = threads;
    // Computer-led centuries a second on each core, at that many threads.
    state.counters["centuries_per_s_per_core"] =
        double(games_per_thread) * years / 100 / (many_total / n);
}
BENCHMARK(BM_TournamentScaling)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace kestrova::bench
