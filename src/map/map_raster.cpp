#include "map/map_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {
constexpr std::array<uint8_t, 3> kFrontier = {0, 0, 0};
constexpr std::array<uint8_t, 3> kSea = {120, 40, 20};  // blue, green, red

// How many of the first n bytes equal index, eight at a time.
size_t same_run(const uint8_t* p, size_t n, uint8_t index) {
    const uint64_t all = 0x0101010101010101ull * index;
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        uint64_t eight;
        std::memcpy(&eight, p + k, 8);
        if (const uint64_t differ = eight ^ all) return k + size_t(std::countr_zero(differ) / 8);
    }
    while (k < n && p[k] == index) ++k;
    return k;
}

// One colour under the relief: every channel times the bump, divided by 255
// exactly; the last byte is 0xFF. 255 x 255 and the rounding step both fit
// in 16 bits, so eight pixels go through one register at a time.
uint8_t shade(uint32_t channel, uint32_t bump) {
    return uint8_t(divide_by_255(channel * bump));
}

// Shades n pixels; it may go on up to `room` pixels in whole blocks of
// eight, whose extra pixels the next run then shades again with its own
// colour, so that short runs cost no pixel-by-pixel tail.
void shade_run(uint8_t* out, const uint8_t* bump, size_t n, size_t room, uint8_t blue,
               uint8_t green, uint8_t red) {
    const size_t rounded = (n + 7) & ~size_t(7);
    if (rounded <= room) n = rounded;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    const __m128i b16 = _mm_set1_epi16(blue), g16 = _mm_set1_epi16(green),
                  r16 = _mm_set1_epi16(red);
    const auto channel = [&](__m128i light, __m128i colour) {
        const __m128i x = _mm_mullo_epi16(light, colour);
        const __m128i t = _mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8));
        return _mm_srli_epi16(t, 8);
    };
    for (; k + 8 <= n; k += 8) {
        const __m128i light =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bump + k)), zero);
        const __m128i b = _mm_packus_epi16(channel(light, b16), zero);
        const __m128i g = _mm_packus_epi16(channel(light, g16), zero);
        const __m128i r = _mm_packus_epi16(channel(light, r16), zero);
        const __m128i bg = _mm_unpacklo_epi8(b, g);
        const __m128i ra = _mm_unpacklo_epi8(r, opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), _mm_unpacklo_epi16(bg, ra));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4 + 16), _mm_unpackhi_epi16(bg, ra));
    }
#endif
    for (; k < n; ++k) {
        out[k * 4] = shade(blue, bump[k]);
        out[k * 4 + 1] = shade(green, bump[k]);
        out[k * 4 + 2] = shade(red, bump[k]);
        out[k * 4 + 3] = 0xFF;
    }
}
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

    uint8_t* const shown = map_bitmap.data();
    size_t offset = start;
    for (int r = 0; r < rows && offset < pixels; ++r) {
        const size_t end = std::min(offset + size_t(columns), pixels);
        // A span runs through countries: shade each stretch of one index at once.
        size_t k = offset;
        while (k < end) {
            const uint8_t index = frontier_[k];
            const size_t run_end = k + same_run(frontier_.data() + k, end - k, index);
            const auto& colour = palette[index];
            shade_run(shown + k * 4, bump_.data() + k, run_end - k, end - k, colour[0], colour[1],
                      colour[2]);
            k = run_end;
        }
        offset += size_t(width_);
    }
}

uint8_t MapRaster::SelectCountry(float x, float y) const {
    if (!(x >= 0 && y >= 0 && x < float(width_) && y < float(height_))) return 1;
    const float offset = y * float(width_) + x;
    const auto index = size_t(offset);
    return index < frontier_.size() ? frontier_[index] : 1;
}

}  // namespace kestrova
