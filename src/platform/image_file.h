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

// Writes 32-bit pixels (blue, green, red, unused) as a PNG file.
bool save_bgrx_png(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                   int height, std::string& error);

}  // namespace kestrova
