// Saving and loading the whole game: to bytes and back, and through a file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "app/headless_game.h"
#include "bench_games.h"
#include "save/crafted_saves.h"
#include "world/game_archive.h"
#include "world/save_file.h"

using namespace kestrova;

namespace {

// A game some years on, with wars under way and its whole log.
std::unique_ptr<HeadlessGame> played_game(int years = 5) {
    auto game = bench::started_game();
    game->play(int64_t(years) * 365);
    return game;
}

void BM_SaveGameBytes(benchmark::State& state) {
    const auto game = played_game();
    std::string error;
    size_t size = 0;
    for (auto _ : state) {
        const auto bytes = save_game_bytes(game->world, error);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_SaveGameBytes)->Unit(benchmark::kMillisecond);

void BM_LoadGameBytes(benchmark::State& state) {
    const auto saved = played_game();
    auto running = played_game();
    std::string error;
    const auto bytes = *save_game_bytes(saved->world, error);
    for (auto _ : state) {
        if (!load_game_bytes(bytes, running->world, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(running->world.countries[40]->money);
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadGameBytes)->Unit(benchmark::kMillisecond);

// The baseline of both: copying as many bytes as the saved game holds.
void BM_PlainCopyOfTheSaveBytes(benchmark::State& state) {
    const auto game = played_game();
    std::string error;
    bench::copy_bytes(state, *save_game_bytes(game->world, error));
}
BENCHMARK(BM_PlainCopyOfTheSaveBytes)->Unit(benchmark::kMicrosecond);

// With the file: the write, its flush to the disk and the rename; the read.
void BM_SaveAndLoadGameFile(benchmark::State& state) {
    auto game = played_game();
    const std::string path =
        (std::filesystem::temp_directory_path() / "kestrova_save_bench.kvs").string();
    std::string error;
    for (auto _ : state) {
        if (!save_game_file(path, game->world, error) || !load_game_file(path, game->world, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadGameFile)->Unit(benchmark::kMillisecond);

// A century of play: the log of every one of its years goes into the save.
const HeadlessGame& century_game() {
    static const auto game = played_game(100);
    return *game;
}

void BM_SaveCenturyGame(benchmark::State& state) {
    const HeadlessGame& game = century_game();
    std::string error;
    size_t size = 0;
    for (auto _ : state) {
        const auto bytes = save_game_bytes(game.world, error);
        if (!bytes) state.SkipWithError(error.c_str());
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["file_bytes"] = double(size);
    state.counters["log_entries"] = double(game.world.today.chronicle.size());
}
BENCHMARK(BM_SaveCenturyGame)->Unit(benchmark::kMillisecond);

void BM_LoadCenturyGame(benchmark::State& state) {
    std::string error;
    const auto bytes = *save_game_bytes(century_game().world, error);
    auto running = played_game(0);
    for (auto _ : state) {
        if (!load_game_bytes(bytes, running->world, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(running->world.today.chronicle.size());
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadCenturyGame)->Unit(benchmark::kMillisecond);

// Their baseline: copying as many bytes as the century's save holds.
void BM_PlainCopyOfACenturySave(benchmark::State& state) {
    std::string error;
    bench::copy_bytes(state, *save_game_bytes(century_game().world, error));
}
BENCHMARK(BM_PlainCopyOfACenturySave)->Unit(benchmark::kMicrosecond);

// The yearly autosave: what the window thread does (the snapshot), paired in
// each iteration with the whole save as the window used to do it (snapshot,
// packing, the write to the disk), at 10, 1 000 and 10 000 years of play.
const HeadlessGame& game_of_years(int years) {
    static std::map<int, std::unique_ptr<HeadlessGame>> games;
    auto& game = games[years];
    if (!game) game = played_game(years);
    return *game;
}

void BM_AutosaveWindowShare(benchmark::State& state) {
    const HeadlessGame& game = game_of_years(int(state.range(0)));
    const std::string path =
        (std::filesystem::temp_directory_path() / "kestrova_autosave_bench.kestrova").string();
    using Clock = std::chrono::steady_clock;
    std::vector<double> whole_ms;
    std::string error;
    size_t size = 0;
    // One snapshot for every year, as the desktop keeps it.
    GameSnapshot snapshot;
    for (auto _ : state) {
        const auto start = Clock::now();
        snapshot_game(game.world, snapshot);
        const auto taken = Clock::now();
        // The worker's part, timed with the snapshot as the whole.
        const auto bytes = snapshot_bytes(snapshot, error);
        if (!bytes || !write_file_atomically(path, *bytes, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto written = Clock::now();
        size = bytes->size();
        state.SetIterationTime(std::chrono::duration<double>(taken - start).count());
        // The first snapshot of a run, or after a load, finds no room yet.
        if (whole_ms.empty())
            state.counters["first_ms"] =
                std::chrono::duration<double, std::milli>(taken - start).count();
        whole_ms.push_back(std::chrono::duration<double, std::milli>(written - start).count());
    }
    std::sort(whole_ms.begin(), whole_ms.end());
    if (!whole_ms.empty()) state.counters["whole_ms"] = whole_ms[whole_ms.size() / 2];
    state.counters["file_bytes"] = double(size);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AutosaveWindowShare)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The heaviest file of at most 10 MB the load accepts (its log and its
// statistics at their bounds, tests/save/crafted_saves.h): its load, whose
// goal is a second, against a copy of its bytes.
const Message::Bytes& heaviest_crafted_save() {
    static const Message::Bytes bytes = [] {
        const auto game = played_game(0);
        Message message = *archive_game(game->world);
        for (const crafted::Case& c : crafted::cases())
            if (c.name == "TheHeaviestOfBoth") c.edit(message);
        return *flatten(message);
    }();
    return bytes;
}

void BM_LoadHeaviestCraftedSave(benchmark::State& state) {
    const Message::Bytes& bytes = heaviest_crafted_save();
    auto running = played_game(0);
    std::string error;
    for (auto _ : state) {
        if (!load_game_bytes(bytes, running->world, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(running->world.today.chronicle.size());
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadHeaviestCraftedSave)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfTheHeaviestCraftedSave(benchmark::State& state) {
    bench::copy_bytes(state, heaviest_crafted_save());
}
BENCHMARK(BM_PlainCopyOfTheHeaviestCraftedSave)->Unit(benchmark::kMicrosecond);

}  // namespace
