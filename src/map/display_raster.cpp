/*
 * Checks that a finer display raster agrees with the game raster beneath it. The sizes are
 * validated first, which keeps the later pixel arithmetic within both buffers. The scan then runs
 * row by row and stops at the first disagreement, which the result describes.
 */
#include "map/display_raster.h"

#include <cstddef>

namespace kestrova {

namespace {
constexpr uint8_t kSea = 1;
}

DisplayRasterCheck check_display_raster(const std::vector<uint8_t>& display, int display_width,
                                        int display_height, const std::vector<uint8_t>& game,
                                        int game_width, int game_height) {
    DisplayRasterCheck check;
    const auto fits = [](const std::vector<uint8_t>& pixels, int width, int height) {
        // The signs are tested before the casts, and the product is taken in size_t so that large
        // sizes do not overflow an int.
        return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height);
    };
    // The fits tests come first so that no remainder divides by zero. The last test demands one
    // scale for both axes: 200 x 300 over 100 x 100 divides evenly, but by 2 and 3.
    if (!fits(display, display_width, display_height) || !fits(game, game_width, game_height) ||
        display_width % game_width != 0 || display_height % game_height != 0 ||
        display_width / game_width != display_height / game_height) {
        check.fault = DisplayRasterCheck::Fault::not_a_multiple;
        return check;
    }
    const int factor = display_width / game_width;
    check.factor = factor;
    const auto game_at = [&](int gx, int gy) {
        return game[size_t(gy) * size_t(game_width) + size_t(gx)];
    };
    for (int y = 0; y < display_height; ++y) {
        const int gy = y / factor;
        const uint8_t* row = display.data() + size_t(y) * size_t(display_width);
        for (int x = 0; x < display_width; ++x) {
            const uint8_t index = row[x];
            if (index <= kSea) continue;
            // With a factor of 4, display column 9 lies over game column 2.
            const int gx = x / factor;
            if (game_at(gx, gy) == index) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                const int yy = gy + dy;
                // Neighbours beyond the edge are skipped, not wrapped to the other side.
                if (yy < 0 || yy >= game_height) continue;
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int xx = gx + dx;
                    near = xx >= 0 && xx < game_width && game_at(xx, yy) == index;
                }
            }
            if (near) continue;
            check.fault = DisplayRasterCheck::Fault::disagrees;
            check.x = x;
            check.y = y;
            check.index = index;
            check.game = game_at(gx, gy);
            return check;
        }
    }
    return check;
}

}  // namespace kestrova
