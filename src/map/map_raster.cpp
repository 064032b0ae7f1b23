#include "map/map_raster.h"

#include <algorithm>
#include <cmath>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {
constexpr std::array<uint8_t, 3> kFrontier = {0, 0, 0};
constexpr std::array<uint8_t, 3> kSea = {120, 40, 20};  // blue, green, red
}  // namespace

MapRaster::MapRaster(int width, int height, std::vector<uint8_t> frontier,
                     std::vector<uint8_t> bump)
    : map_bitmap(size_t(width) * size_t(height) * 4, 0),
      width_(width),
      height_(height),
      frontier_(std::move(frontier)),
      bump_(std::move(bump)) {
    // A short raster reads as sea and full light rather than past its end.
    frontier_.resize(size_t(width) * size_t(height), 1);
    bump_.resize(size_t(width) * size_t(height), 255);
}

void MapRaster::Init(CountryTable& countries, const day& today,
                     const std::function<void(int)>& progress) const {
    for (int y = 0; y < height_ - 1; ++y) {
        if (progress) progress(y);
        const uint8_t* row = frontier_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_ - 1; ++x) {
            const uint8_t i = row[x];
            if (i < today.first_country || i > today.last_country) continue;
            Country* c = countries[i].get();
            if (!c) continue;
            const auto fx = float(x), fy = float(y);
            if (fx < c->zone.left) c->zone.left = fx;
            if (fy < c->zone.top) c->zone.top = fy;
            if (fx > c->zone.right) c->zone.right = fx;
            if (fy > c->zone.bottom) c->zone.bottom = fy;
        }
    }
    for (int i = today.first_country; i <= today.last_country; ++i) {
        Country* c = countries[size_t(i)].get();
        if (!c) continue;
        c->center_x = (c->zone.left + c->zone.right) * 0.5f;
        c->center_y = (c->zone.top + c->zone.bottom) * 0.5f;
    }
}

void MapRaster::update_map_palette(const CountryTable& countries, const GroupTable& groups,
                                   const day& today) {
    palette[0] = kFrontier;
    palette[1] = kSea;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        const Group* owner = c ? groups[c->group].get() : nullptr;
        if (!owner) continue;
        palette[size_t(i)] = {owner->colour.blue, owner->colour.green, owner->colour.red};
    }
}

void MapRaster::Multiply(Rect zone, const CountryTable& countries, const GroupTable& groups,
                         const day& today) {
    update_map_palette(countries, groups, today);
    const double start_value = (double(zone.top) - 1) * double(width_) + (double(zone.left) - 1);
    const size_t pixels = size_t(width_) * size_t(height_);
    if (!(start_value < double(pixels))) return;  // also rejects NaN
    const size_t start = start_value < 0 ? 0 : size_t(start_value);

    const auto count = [](double span, int cap) {
        const double n = std::trunc(std::clamp(span, -1e9, 1e9)) + 2;
        return n <= 0 ? 1 : int(std::min(n, double(cap)));
    };
    const int columns = count(double(zone.right) - double(zone.left), width_);
    const int rows = count(double(zone.bottom) - double(zone.top), height_);

    size_t offset = start;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col, ++offset) {
            if (offset >= pixels) return;
            const auto& colour = palette[frontier_[offset]];
            const uint32_t b = bump_[offset];
            uint8_t* out = map_bitmap.data() + offset * 4;
            out[0] = uint8_t(divide_by_255(colour[0] * b));
            out[1] = uint8_t(divide_by_255(colour[1] * b));
            out[2] = uint8_t(divide_by_255(colour[2] * b));
        }
        offset += size_t(width_ - columns);
    }
}

uint8_t MapRaster::SelectCountry(float x, float y) const {
    if (!(x >= 0 && y >= 0 && x < float(width_) && y < float(height_))) return 1;
    const float offset = y * float(width_) + x;
    const auto index = size_t(offset);
    return index < frontier_.size() ? frontier_[index] : 1;
}

}  // namespace kestrova
