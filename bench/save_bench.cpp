// Saving and loading the whole game: to bytes and back, and through a file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/headless_game.h"
#include "world/game_archive.h"

using namespace kestrova;

namespace {

// A game some years on, with wars under way: the largest saves there are.
std::unique_ptr<HeadlessGame> played_game() {
    auto game = std::make_unique<HeadlessGame>();
    std::string error;
    if (!game->load_map(KESTROVA_SOURCE_DATA "/qvs", error)) {
        std::cerr << "benchmark needs the map raster: " << error << "\n";
        std::exit(1);
    }
    game->warp();
    game->start();
    game->play(5 * 365, 1);
    return game;
}

const std::string log_text(200000, 'l');

void BM_SaveGameBytes(benchmark::State& state) {
    const auto game = played_game();
    std::string error;
    size_t size = 0;
    for (auto _ : state) {
        const auto bytes = save_game_bytes(game->world, log_text, error);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_SaveGameBytes)->Unit(benchmark::kMillisecond);

void BM_LoadGameBytes(benchmark::State& state) {
    const auto saved = played_game();
    auto running = played_game();
    std::string error, log;
    const auto bytes = *save_game_bytes(saved->world, log_text, error);
    for (auto _ : state) {
        if (!load_game_bytes(bytes, running->world, log, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(running->world.countries[40]->money);
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadGameBytes)->Unit(benchmark::kMillisecond);

// The baseline of both: copying as many bytes as the saved game holds.
void BM_PlainCopyOfTheSaveBytes(benchmark::State& state) {
    const auto game = played_game();
    std::string error;
    const auto bytes = *save_game_bytes(game->world, log_text, error);
    std::vector<uint8_t> to(bytes.size());
    for (auto _ : state) {
        std::memcpy(to.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_PlainCopyOfTheSaveBytes)->Unit(benchmark::kMicrosecond);

// With the file: the write, its flush to the disk and the rename; the read.
void BM_SaveAndLoadGameFile(benchmark::State& state) {
    auto game = played_game();
    const std::string path =
        (std::filesystem::temp_directory_path() / "kestrova_save_bench.kvs").string();
    std::string error, log;
    for (auto _ : state) {
        if (!save_game_file(path, game->world, log_text, error) ||
            !load_game_file(path, game->world, log, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadGameFile)->Unit(benchmark::kMillisecond);

}  // namespace
