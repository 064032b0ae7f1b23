#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A grey raster read from a picture file: one byte per pixel (the blue
// channel of the decoded picture), row after row.
struct GreyRaster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Reads a grey picture (red, green and blue alike in every pixel) of
// exactly width x height pixels. On failure returns nothing and says why in
// error.
std::optional<GreyRaster> load_grey_raster(const std::string& path, int width, int height,
                                           std::string& error);

// Reads a display raster (a sharper picture of the map, drawn when zoomed
// in) of exactly width x height pixels, grey as load_grey_raster wants. The
// game goes on without it, so on failure why holds one sentence for the
// player: the reason and that the map is drawn from the game's raster.
// Never blocks: a pipe or a device is refused before it is opened.
std::optional<GreyRaster> load_display_raster(const std::string& path, int width, int height,
                                              std::string& why);

// True when the display index raster at path names a country only where the
// game raster names it within one game pixel; otherwise why holds the
// sentence for the player, as load_display_raster's.
bool display_raster_agrees(const std::string& path, const GreyRaster& display,
                           const GreyRaster& game, std::string& why);

// Writes 32-bit pixels (blue, green, red, unused) as a PNG file.
bool save_bgrx_png(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                   int height, std::string& error);

}  // namespace kestrova
