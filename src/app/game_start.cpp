/*
 * Brings a world to the state play begins from: build fills in the default world, scan reads the
 * countries' bounds off the map raster, and warp plays the days up to the start. Scan needs a
 * built world, since it writes into its countries, and it keeps a copy of what it found so that
 * later builds restore the bounds without a raster. The functions at the end read the scanned
 * zones, so they make sense after a scan.
 */
#include "app/game_start.h"

#include "map/map_raster.h"
#include "simulation/running.h"
#include "world/country.h"
#include "world/default_world.h"
#include "world/world.h"

namespace kestrova {

void GameStart::build(std::optional<uint32_t> seed) {
    world_.reset();
    if (seed) world_.rng.seed(*seed);
    // Seed 0 still seeds the generator above, but its game carries first_game_number, as an
    // unseeded one does.
    world_.game_number = seed && *seed != 0 ? *seed : first_game_number;
    build_default_world(world_);
    if (scanned_) apply_bounds();
}

void GameStart::scan(const MapRaster& raster, const std::function<void(int)>& scan_row) {
    raster.Init(world_.countries, world_.today, scan_row);
    const day& today = world_.today;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world_.countries[size_t(i)].get();
        if (!c) continue;
        bounds_.zone[size_t(i)] = c->zone;
        bounds_.center_x[size_t(i)] = c->center_x;
        bounds_.center_y[size_t(i)] = c->center_y;
    }
    scanned_ = true;
}

void GameStart::apply_bounds() {
    const day& today = world_.today;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        Country* c = world_.countries[size_t(i)].get();
        if (!c) continue;
        c->zone = bounds_.zone[size_t(i)];
        c->center_x = bounds_.center_x[size_t(i)];
        c->center_y = bounds_.center_y[size_t(i)];
    }
}

void GameStart::warp(const std::function<void(int)>& warp_step) {
    for (int n = 0; n < warp_days; ++n) {
        // Told before the day is warped, once in 365 days: at n = 0, 365, 730 and so on.
        if (warp_step && n % 365 == 0) warp_step(n);
        warp_day(world_.countries, world_.today);
    }
}

std::string countries_without_pixels(const World& world) {
    std::string missing;
    int count = 0;
    const day& today = world.today;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        // A zone whose right side lies left of its left side is empty. A country one pixel wide
        // has the two equal and counts as present.
        if (!c || c->zone.right >= c->zone.left) continue;
        if (count < 5) missing += (count ? ", " : "") + std::to_string(i) + " (" + c->name + ")";
        ++count;
    }
    // With 7 countries missing, five are named and the text ends in " and 2 more".
    if (count > 5) missing += " and " + std::to_string(count - 5) + " more";
    return missing;
}

std::string foreign_map_indices(const MapRaster& raster, const World& world) {
    const day& today = world.today;
    std::array<bool, 256> seen{};
    for (const uint8_t v : raster.frontier()) seen[v] = true;
    for (int v = 0; v < 256; ++v) {
        const bool country = v >= today.first_country && v <= today.last_country &&
                             world.countries[size_t(v)] != nullptr;
        if (seen[size_t(v)] && v > 1 && !country)
            return "holds the index " + std::to_string(v) + ", which is no country of the map";
    }
    return {};
}

std::string map_fault(const MapRaster& raster, const World& world) {
    if (const std::string missing = countries_without_pixels(world); !missing.empty())
        return "has no pixel for the countries " + missing;
    return foreign_map_indices(raster, world);
}

}  // namespace kestrova
