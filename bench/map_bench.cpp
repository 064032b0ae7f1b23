// The map's recomputation against a plain copy of a picture of the same size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "map/map_raster.h"
#include "platform/image_file.h"
#include "world/country.h"
#include "world/world.h"

using namespace kestrova;

namespace {

struct MapFixture {
    MapFixture() {
        const std::string folder = KESTROVA_SOURCE_DATA "/qvs/";
        std::string error;
        auto frontier = load_grey_raster(folder + "frontier.tif", 1160, 740, error);
        auto bump = load_grey_raster(folder + "bump.tif", 1160, 740, error);
        if (!frontier || !bump) {
            std::cerr << "benchmark needs the map rasters: " << error << "\n";
            std::exit(1);
        }
        raster = std::make_unique<MapRaster>(1160, 740, std::move(frontier->pixels),
                                             std::move(bump->pixels));
        world.today.services = &services;
        start.build(std::nullopt);
        start.scan(*raster);
    }
    World world;
    HeadlessServices services{world.rng};
    GameStart start{world};
    std::unique_ptr<MapRaster> raster;
};

MapFixture& fixture() {
    static MapFixture f;
    return f;
}

// The baseline: copying the shown picture once, 1160 x 740 x 4 bytes.
void BM_PlainCopyOfTheMapPicture(benchmark::State& state) {
    const std::vector<uint8_t>& from = fixture().raster->map_bitmap;
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_PlainCopyOfTheMapPicture)->Unit(benchmark::kMicrosecond);

// Sets the kernel for one benchmark; false (and the benchmark skipped) when
// this processor cannot run it.
bool use_kernel(benchmark::State& state, MapRaster& raster, ShadeKernel kernel) {
    raster.set_kernel(kernel);
    if (raster.kernel() == kernel) return true;
    state.SkipWithError("this processor cannot run the kernel");
    return false;
}

void full_map(benchmark::State& state, ShadeKernel kernel) {
    MapFixture& f = fixture();
    const ShadeKernel before = f.raster->kernel();
    if (!use_kernel(state, *f.raster, kernel)) return;
    const Rect whole{0, 0, 1159, 739};
    for (auto _ : state) {
        f.raster->Multiply(whole, f.world.countries, f.world.groups, f.world.today);
        benchmark::DoNotOptimize(f.raster->map_bitmap.data());
    }
    f.raster->set_kernel(before);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.raster->map_bitmap.size()));
}

// The kernel the game chooses at start-up (AVX2 where the processor has it).
void BM_FullMapRecomputation(benchmark::State& state) {
    full_map(state, MapRaster::best_kernel());
}
BENCHMARK(BM_FullMapRecomputation)->Unit(benchmark::kMicrosecond);

// The fallback for processors without AVX2.
void BM_FullMapRecomputationSse2(benchmark::State& state) {
    full_map(state, ShadeKernel::sse2);
}
BENCHMARK(BM_FullMapRecomputationSse2)->Unit(benchmark::kMicrosecond);

// The same kernels against the plain copy, the two taking turns in every
// iteration: on a shared machine the load swings between two benchmarks run
// one after the other, but hardly between two halves of one iteration. The
// kernel's time is the benchmark's; the copy's is the counter "copy_ms".
void full_map_paired(benchmark::State& state, ShadeKernel kernel) {
    MapFixture& f = fixture();
    const ShadeKernel before = f.raster->kernel();
    if (!use_kernel(state, *f.raster, kernel)) return;
    const std::vector<uint8_t>& from = f.raster->map_bitmap;
    std::vector<uint8_t> to(from.size());
    const Rect whole{0, 0, 1159, 739};
    using Clock = std::chrono::steady_clock;
    double copy_seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        f.raster->Multiply(whole, f.world.countries, f.world.groups, f.world.today);
        benchmark::DoNotOptimize(f.raster->map_bitmap.data());
        const auto t2 = Clock::now();
        copy_seconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    f.raster->set_kernel(before);
    state.counters["copy_ms"] =
        benchmark::Counter(copy_seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1)));
}

void BM_FullMapAgainstCopy(benchmark::State& state) {
    full_map_paired(state, MapRaster::best_kernel());
}
BENCHMARK(BM_FullMapAgainstCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FullMapAgainstCopySse2(benchmark::State& state) {
    full_map_paired(state, ShadeKernel::sse2);
}
BENCHMARK(BM_FullMapAgainstCopySse2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// France: a mid-sized country, as when it changes hands.
void BM_OneCountryRecomputation(benchmark::State& state) {
    MapFixture& f = fixture();
    const Rect zone = f.world.countries[4]->zone;
    for (auto _ : state) {
        f.raster->Multiply(zone, f.world.countries, f.world.groups, f.world.today);
        benchmark::DoNotOptimize(f.raster->map_bitmap.data());
    }
}
BENCHMARK(BM_OneCountryRecomputation)->Unit(benchmark::kMicrosecond);

// Its baseline: copying the rows of France's box in the shown picture.
void BM_PlainCopyOfTheCountryBox(benchmark::State& state) {
    MapFixture& f = fixture();
    const Rect zone = f.world.countries[4]->zone;
    const auto left = size_t(zone.left), top = size_t(zone.top);
    const auto width = size_t(zone.right - zone.left + 1),
               height = size_t(zone.bottom - zone.top + 1);
    const std::vector<uint8_t>& from = f.raster->map_bitmap;
    std::vector<uint8_t> to(from.size());
    const size_t row = 1160 * 4;
    for (auto _ : state) {
        for (size_t y = top; y < top + height; ++y)
            std::memcpy(to.data() + y * row + left * 4, from.data() + y * row + left * 4,
                        width * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopyOfTheCountryBox)->Unit(benchmark::kMicrosecond);

// The start-up's scan of the frontier raster for every country's bounds.
void BM_BoundsScan(benchmark::State& state) {
    MapFixture& f = fixture();
    for (auto _ : state) {
        f.raster->Init(f.world.countries, f.world.today);
        benchmark::DoNotOptimize(f.world.countries[4]->zone);
    }
}
BENCHMARK(BM_BoundsScan)->Unit(benchmark::kMicrosecond);

// Its baseline: reading every byte of the frontier raster once.
void BM_PlainReadOfTheFrontier(benchmark::State& state) {
    const std::vector<uint8_t>& frontier = fixture().raster->frontier();
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const uint8_t v : frontier) sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainReadOfTheFrontier)->Unit(benchmark::kMicrosecond);

}  // namespace
