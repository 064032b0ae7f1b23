// Loading the display rasters, against decoding a grey picture of the same
// size: the game raster enlarged 4 times, written once by Qt's own TIFF writer.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "map/display_raster.h"
#include "platform/image_file.h"

using namespace kestrova;

namespace {

// Width and height are in game pixels. The display rasters are kFactor times that each way, 4640 x
// 2960.
constexpr int kWidth = 1160, kHeight = 740, kFactor = 4;
const std::string kFolder = KESTROVA_SOURCE_DATA "/qvs/";

// The pictures the benchmarks share. A raster that cannot be loaded or written ends the program
// with status 1, since no row could be measured without it.
struct DisplayFixture {
    DisplayFixture() {
        std::string error;
        auto frontier = load_grey_raster(kFolder + "frontier.tif", kWidth, kHeight, error);
        if (!frontier) {
            std::cerr << "benchmark needs the map rasters: " << error << "\n";
            std::exit(1);
        }
        game = std::move(*frontier);
        QImage enlarged(kWidth * kFactor, kHeight * kFactor, QImage::Format_Grayscale8);
        for (int y = 0; y < enlarged.height(); ++y) {
            uchar* line = enlarged.scanLine(y);
            // Nearest-neighbour enlargement: integer division gives each game pixel a 4 x 4 block.
            // Display pixel x = 7, y = 9 reads column 1 of row 2, index 2 * 1160 + 1 = 2321.
            for (int x = 0; x < enlarged.width(); ++x)
                line[x] = game.pixels[size_t(y / kFactor) * kWidth + size_t(x / kFactor)];
        }
        enlarged_path = folder.filePath("enlarged.tif");
        QImageWriter writer(enlarged_path, "tiff");
        // In Qt's TIFF writer 1 is LZW, so the timed decode includes decompression.
        writer.setCompression(1);
        if (!writer.write(enlarged)) {
            std::cerr << "cannot write the baseline picture\n";
            std::exit(1);
        }
        auto shown = load_display_raster(kFolder + "frontier4x.tif", kWidth * kFactor,
                                         kHeight * kFactor, error);
        if (!shown) {
            std::cerr << error << "\n";
            std::exit(1);
        }
        display = std::move(*shown);
    }
    // Owns the directory of the enlarged picture and deletes it when destroyed, so it has to live
    // as long as enlarged_path is read.
    QTemporaryDir folder;
    QString enlarged_path;
    GreyRaster game, display;
};

// Built on the first call and then kept, so the enlarging and writing happen once for all
// benchmarks. Callers fetch it ahead of their timed loop to keep that cost out of the result.
DisplayFixture& fixture() {
    static DisplayFixture f;
    return f;
}

void BM_DecodeOfTheGameRasterEnlarged(benchmark::State& state) {
    const QString path = fixture().enlarged_path;
    for (auto _ : state) {
        // A new reader each time, so every iteration opens and decodes the file from the start.
        QImage image = QImageReader(path).read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeOfTheGameRasterEnlarged)->Unit(benchmark::kMillisecond);

void load(benchmark::State& state, const char* file) {
    // The result is not needed here; the call makes missing map files end the program before
    // anything is timed.
    fixture();
    std::string why;
    for (auto _ : state) {
        auto raster = load_display_raster(kFolder + file, kWidth * kFactor, kHeight * kFactor, why);
        if (!raster) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(raster);
    }
}
void BM_LoadDisplayFrontier(benchmark::State& state) {
    load(state, "frontier4x.tif");
}
BENCHMARK(BM_LoadDisplayFrontier)->Unit(benchmark::kMillisecond);
void BM_LoadDisplayRelief(benchmark::State& state) {
    load(state, "bump4x.tif");
}
BENCHMARK(BM_LoadDisplayRelief)->Unit(benchmark::kMillisecond);

// Every display pixel against the game raster.
void BM_DisplayAgreementCheck(benchmark::State& state) {
    const DisplayFixture& f = fixture();
    for (auto _ : state) {
        const DisplayRasterCheck check =
            check_display_raster(f.display.pixels, f.display.width, f.display.height, f.game.pixels,
                                 f.game.width, f.game.height);
        // A disagreement marks the run as failed, so no time is reported for rasters that do not
        // match.
        if (!check.agrees()) state.SkipWithError("the display raster disagrees");
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_DisplayAgreementCheck)->Unit(benchmark::kMillisecond);

// Its baseline: reading every byte of the display raster once.
void BM_PlainReadOfTheDisplayRaster(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = fixture().display.pixels;
    for (auto _ : state) {
        // The sum is handed to DoNotOptimize below; otherwise the compiler could drop the whole
        // loop. It stays at or below 4640 * 2960 * 255 = 3502272000.
        uint64_t sum = 0;
        for (const uint8_t v : pixels) sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainReadOfTheDisplayRaster)->Unit(benchmark::kMillisecond);

}  // namespace
