#pragma once

// What several benchmarks start from: the real map, and games on it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_game.h"

namespace kestrova::bench {

inline void load_map_or_say(HeadlessGame& game) {
    std::string error;
    if (!game.load_map(KESTROVA_SOURCE_DATA "/qvs", error)) {
        std::cerr << "benchmark needs the map raster: " << error << "\n";
        std::exit(1);
    }
}

// A game on the real map after the start-up warp, started.
inline std::unique_ptr<HeadlessGame> started_game(bool recording = true) {
    auto game = std::make_unique<HeadlessGame>();
    load_map_or_say(*game);
    game->warp();
    game->world.today.recording = recording;
    game->start();
    return game;
}

// The baseline of a save or a load: copying as many bytes as the file holds.
inline void copy_bytes(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> to(bytes.size());
    for (auto _ : state) {
        std::memcpy(to.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["file_bytes"] = double(bytes.size());
}

}  // namespace kestrova::bench
