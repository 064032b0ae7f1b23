#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "world/message.h"

namespace kestrova {

class MapRaster;
class World;

// Every country's bounds and centre as the map scan found them. Kept, so that
// a new game on the same map needs no second scan.
struct MapBounds {
    std::array<Rect, 256> zone{};
    std::array<float, 256> center_x{}, center_y{};
};

// How a start tells its progress: the row of the bounds scan, then the days
// of the warp done so far (called every warp_progress_days days).
struct StartProgress {
    std::function<void(int row)> scan_row;
    std::function<void(int days_done)> warp_step;
};
constexpr int warp_progress_days = 365;

// The start shared by the desktop and kestrova-sim: the default world built
// in place (the calendar back to 1 January 1970, paused, the random numbers
// seeded or back to their unseeded sequence), every country's bounds, and the
// warp to 1 January 2066. Play itself begins with the start dialog's choice.
class GameStart {
public:
    explicit GameStart(World& world) : world_(world) {}

    // The first start scans the raster for the bounds.
    void first_start(const MapRaster& raster, std::optional<uint32_t> seed,
                     const StartProgress& progress = {});
    // Any later one reuses them.
    void restart(std::optional<uint32_t> seed, const StartProgress& progress = {});

    // The two halves, for callers that show something between them.
    void build(std::optional<uint32_t> seed);
    void scan(const MapRaster& raster, const std::function<void(int)>& scan_row = {});
    void warp(const std::function<void(int)>& warp_step = {});

    const MapBounds& bounds() const { return bounds_; }

private:
    void apply_bounds();

    World& world_;
    MapBounds bounds_;
    bool scanned_ = false;
};

// The countries of the in-use range that have no pixel on the scanned map
// (the first five by index and name, then how many more), "" when every
// country has one. A map where some have none is not the game's: a colour or
// 16-bit picture, or shifted indices.
std::string countries_without_pixels(const World& world);

// The first index of the raster that is neither a frontier (0), the sea (1)
// nor a country of the in-use range, described ("holds the index 159, ..."),
// or "" when it has none. Indices shifted up by one leave every country some
// pixels (the sea becomes the first country) but show up here.
std::string foreign_map_indices(const MapRaster& raster, const World& world);

}  // namespace kestrova
