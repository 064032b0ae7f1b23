// Fuzz target: the picture loader. The bytes are written to a file and read
// as the map's frontier and relief rasters are (load_grey_raster with the
// map's size, and with the size the file claims when that is small), as the
// display rasters are (load_display_raster at 4 times the map's size and at
// the size claimed, then the check against the game's frontier raster), and
// as a flag is (FetchBitmap). A raster of the map's size then goes through
// the bounds scan, the palette and a full recomputation, as at start-up.

#include <QGuiApplication>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "map/map_raster.h"
#include "platform/decoder_noise.h"
#include "platform/image_file.h"
#include "platform/pictures.h"
#include "world/world.h"

namespace kestrova {
namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "picture_fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

struct Fixture {
    std::string folder;
    World world;
    HeadlessServices services{world.rng};
    GameStart start{world};
    GreyRaster frontier;  // the game's own, for the display raster's check

    Fixture() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/picture_fuzz.XXXXXX";
        if (!mkdtemp(pattern.data())) fault("cannot make a temporary folder");
        folder = pattern;
        world.today.services = &services;
        start.build(std::nullopt);
        std::string error;
        auto game = load_grey_raster(KESTROVA_FUZZ_DATA "/qvs/frontier.tif", world.today.map_width,
                                     world.today.map_height, error);
        if (!game) fault("the game's frontier raster: " + error);
        frontier = std::move(*game);
    }
    ~Fixture() {
        for (const char* name : {"/frontier.tif", "/flag.png"})
            std::remove((folder + name).c_str());
        std::remove(folder.c_str());
    }
};

Fixture* fixture = nullptr;

std::string write_file(const char* name, const uint8_t* data, size_t size) {
    const std::string path = fixture->folder + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) fault("cannot write " + path);
    return path;
}

void read_raster(const std::string& path, int width, int height) {
    std::string error;
    const auto raster = load_grey_raster(path, width, height, error);
    if (!raster) {
        if (error.empty()) fault("a refused raster gives no reason");
        return;
    }
    if (raster->width != width || raster->height != height ||
        raster->pixels.size() != size_t(width) * size_t(height))
        fault("a raster of the wrong size was accepted");
    const day& today = fixture->world.today;
    if (width != today.map_width || height != today.map_height) return;

    World& world = fixture->world;
    fixture->start.build(std::nullopt);
    MapRaster map(width, height, raster->pixels, raster->pixels);
    map.Init(world.countries, world.today);
    countries_without_pixels(world);
    map.update_map_palette(world.countries, world.groups, world.today);
    map.Multiply(Rect{0, 0, float(width - 1), float(height - 1)}, world.countries, world.groups,
                 world.today);
}

void read_display_raster(const std::string& path, int width, int height) {
    std::string why;
    const auto raster = load_display_raster(path, width, height, why);
    const std::string opening = "The sharp map picture cannot be used: ";
    if (!raster) {
        if (why.rfind(opening, 0) != 0) fault("a refused display raster says: " + why);
        return;
    }
    if (!why.empty()) fault("an accepted display raster says: " + why);
    if (raster->width != width || raster->height != height ||
        raster->pixels.size() != size_t(width) * size_t(height))
        fault("a display raster of the wrong size was accepted");
    if (display_raster_agrees(path, *raster, fixture->frontier, why)) {
        if (!why.empty()) fault("an agreeing display raster says: " + why);
    } else if (why.rfind(opening, 0) != 0) {
        fault("a display raster that disagrees says: " + why);
    }
}

}  // namespace
}  // namespace kestrova

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a runtime folder Qt makes /tmp/runtime-USER and leaves it there.
    static const QTemporaryDir runtime_folder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime_folder.path().toLocal8Bit());
    static int app_argc = 1;
    static char* app_argv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("picture_fuzz")),
                               nullptr};
    static QGuiApplication app(app_argc, app_argv);
    // As the game's programs do before their first picture.
    kestrova::quiet_picture_decoders();
    static kestrova::Fixture fixture;
    kestrova::fixture = &fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrova;
    const day& today = fixture->world.today;
    const std::string raster = write_file("/frontier.tif", data, size);
    read_raster(raster, today.map_width, today.map_height);
    // The size the file claims, when small enough to decode quickly: this
    // reaches the conversion that follows the checks.
    const QSize claimed = QImageReader(QString::fromStdString(raster)).size();
    if (claimed.isValid() && claimed.width() > 0 && claimed.height() > 0 &&
        int64_t(claimed.width()) * claimed.height() <= 512 * 512 &&
        (claimed.width() != today.map_width || claimed.height() != today.map_height))
        read_raster(raster, claimed.width(), claimed.height());

    constexpr int kDisplayFactor = 4;
    read_display_raster(raster, today.map_width * kDisplayFactor,
                        today.map_height * kDisplayFactor);
    if (claimed.isValid() && claimed.width() > 0 && claimed.height() > 0 &&
        int64_t(claimed.width()) * claimed.height() <= 512 * 512)
        read_display_raster(raster, claimed.width(), claimed.height());

    const QImage flag = FetchBitmap(write_file("/flag.png", data, size));
    if (!flag.isNull() && flag.format() != QImage::Format_ARGB32)
        fault("a flag was not given as 32-bit pixels");
    return 0;
}
