// kestrova-map-preview: the world map as the game paints it, written to a PNG.
// Modders can point it at their own rasters to see them before playing.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "map/map_raster.h"
#include "platform/image_file.h"

using namespace kestrova;

namespace {

const char* const kUsage =
    "Usage: kestrova-map-preview [options]\n"
    "Paints every country in its group's colour, shaded by the relief, and writes a PNG.\n"
    "\n"
    "  --data DIR        the data folder (default: qvs next to the program)\n"
    "  --frontier FILE   the country raster (default: DIR/frontier.tif)\n"
    "  --bump FILE       the relief raster (default: DIR/bump.tif)\n"
    "  --days N          paint the world after N days of computer-led play (default 0)\n"
    "  --seed S          seed the game's random numbers for --days\n"
    "  --out FILE        the PNG to write (default: map-preview.png)\n"
    "  --help            show this help\n";

int fail(const std::string& message) {
    std::cerr << "kestrova-map-preview: " << message << "\n";
    return 2;
}

// True when the whole text is one number that fits T. from_chars stops at the first character it
// cannot use, so "12x" is refused because ptr falls short of the end, although out may already
// hold 12. An unsigned T also refuses a minus sign.
template <class T>
bool number(const std::string& text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> data_dir, frontier_path, bump_path;
    std::string out = "map-preview.png";
    int64_t days = 0;
    std::optional<uint32_t> seed;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Past --help an option takes a value, so a last word standing alone fails here whether it
        // is known or not; the message names both causes for that reason.
        if (i + 1 >= args.size()) return fail("unknown option or missing value: '" + arg + "'");
        const std::string& value = args[++i];
        if (arg == "--data") {
            data_dir = value;
        } else if (arg == "--frontier") {
            frontier_path = value;
        } else if (arg == "--bump") {
            bump_path = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--days") {
            if (!number(value, days) || days < 0 || days > 10000000)
                return fail("--days: '" + value + "' is not a number of days");
        } else if (arg == "--seed") {
            uint32_t s = 0;
            if (!number(value, s)) return fail("--seed: '" + value + "' is not a number");
            seed = s;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }

    HeadlessGame game(seed);
    day& today = game.world.today;
    // Comes before app_path is read on the next line, where the default folder is built from it.
    today.app_dir();
    const std::string folder = data_dir.value_or(today.app_path + "/qvs");
    std::string error;
    // A path given for one raster replaces that file alone; the other still comes from the folder.
    // Both must have the size the world's day asks for.
    auto frontier = load_grey_raster(frontier_path.value_or(folder + "/frontier.tif"),
                                     today.map_width, today.map_height, error);
    if (!frontier) return fail(error);
    auto bump = load_grey_raster(bump_path.value_or(folder + "/bump.tif"), today.map_width,
                                 today.map_height, error);
    if (!bump) return fail(error);

    // The pixels are moved into the raster, so frontier and bump must not be read after this.
    MapRaster raster(today.map_width, today.map_height, std::move(frontier->pixels),
                     std::move(bump->pixels));
    // use_map scans without the map_fault check that load_map makes, so a raster that lacks some
    // countries is not turned down here.
    game.use_map(raster);
    game.warp();
    // With 0 days the clock is not started, and the picture shows the world as the warp left it.
    // Otherwise play may stop early when the game ends, and the date printed below is the day it
    // reached.
    if (days > 0) {
        game.start();
        game.play(days);
    }
    // The rectangle runs to the last column and row, width - 1 and height - 1. The painting fills
    // map_bitmap, which the PNG is written from next.
    raster.Multiply({0, 0, float(today.map_width - 1), float(today.map_height - 1)},
                    game.world.countries, game.world.groups, today);
    if (!save_bgrx_png(out, raster.map_bitmap, today.map_width, today.map_height, error))
        return fail(error);
    std::cout << "wrote " << out << " (" << date_text(today) << ")\n";
    return 0;
}
