#pragma once

#include <cstdint>
#include <vector>

namespace kestrova {

// A display raster names a country only where the game raster names it
// nearby, so that what the player sees never contradicts what the rules use.
struct DisplayRasterCheck {
    enum class Fault {
        none,
        not_a_multiple,  // not a whole multiple of the game raster's size
        disagrees,       // names a country the game raster does not name nearby
    };
    Fault fault = Fault::none;
    int factor = 0;     // display pixels per game pixel, when the sizes fit
    int x = 0, y = 0;   // the first display pixel that disagrees
    uint8_t index = 0;  // what it names
    uint8_t game = 0;   // what the game raster names under it

    bool agrees() const { return fault == Fault::none; }
};

// Checks every display pixel (x, y) that names a country: the game raster at
// (x / factor, y / factor) or one of its eight neighbours must name the same
// index. Frontier (0) and sea (1) pixels are free. Both rasters are row after
// row, one byte per pixel.
DisplayRasterCheck check_display_raster(const std::vector<uint8_t>& display, int display_width,
                                        int display_height, const std::vector<uint8_t>& game,
                                        int game_width, int game_height);

}  // namespace kestrova
