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

// The start shared by the desktop and kestrova-sim: the default world built
// in place (the calendar back to 1 January 1970, paused, the random numbers
// seeded or back to their unseeded sequence), every country's bounds, and the
// warp to 1 January 2066. Play itself begins with the start dialog's choice.
class GameStart {
public:
    explicit GameStart(World& world) : world_(world) {}

    // The default world in place; once the map has been scanned, every
    // country takes the bounds found then.
    void build(std::optional<uint32_t> seed);
    // The bounds scan, telling scan_row each row before it is read.
    void scan(const MapRaster& raster, const std::function<void(int)>& scan_row = {});
    // The warp, telling warp_step the days done at the start of each year.
    void warp(const std::function<void(int)>& warp_step = {});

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

// What makes a scanned map unusable, said to follow the file's name ("has no
// pixel for the countries ...", "holds the index ..."), or "" for a sound map.
std::string map_fault(const MapRaster& raster, const World& world);

}  // namespace kestrova
