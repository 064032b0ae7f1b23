#include "map/map_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {
constexpr std::array<uint8_t, 3> kFrontier = {0, 0, 0};
constexpr uint8_t kFrontierPixel[4] = {0, 0, 0, 0xFF};
constexpr std::array<uint8_t, 3> kSea = {120, 40, 20};  // blue, green, red

#if defined(__x86_64__) || defined(__i386__)
#define KESTROVA_X86 1
#endif

// One colour under the relief: every channel times the bump, divided by 255
// exactly; the last byte is 0xFF.
uint8_t shade(uint32_t channel, uint32_t bump) {
    return uint8_t(divide_by_255(channel * bump));
}

void shade_pixel(uint8_t* out, uint8_t bump, const std::array<uint8_t, 3>& colour) {
    out[0] = shade(colour[0], bump);
    out[1] = shade(colour[1], bump);
    out[2] = shade(colour[2], bump);
    out[3] = 0xFF;
}

// A kernel shades n pixels in one colour; it may go on up to `room` pixels
// in whole blocks, whose extra pixels the next run then shades again with
// its own colour, so that short runs cost no pixel-by-pixel tail.
using Kernel = void (*)(uint8_t* out, const uint8_t* bump, size_t n, size_t room,
                        const std::array<uint8_t, 3>& colour);

void shade_run_plain(uint8_t* out, const uint8_t* bump, size_t n, size_t,
                     const std::array<uint8_t, 3>& colour) {
    for (size_t k = 0; k < n; ++k) shade_pixel(out + k * 4, bump[k], colour);
}

#if defined(KESTROVA_X86)
// shade_by_high_product, eight pixels a register: the lights as
// (light << 8) | 1, each channel times 257, and the high byte of the high
// half of each product is the shaded channel.
void shade_run_sse2(uint8_t* out, const uint8_t* bump, size_t n, size_t room,
                    const std::array<uint8_t, 3>& colour) {
    const size_t rounded = (n + 7) & ~size_t(7);
    if (rounded <= room) n = rounded;
    size_t k = 0;
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i b16 = _mm_set1_epi16(short(colour[0] * 257)),
                  g16 = _mm_set1_epi16(short(colour[1] * 257)),
                  r16 = _mm_set1_epi16(short(colour[2] * 257));
    for (; k + 8 <= n; k += 8) {
        const __m128i light =
            _mm_unpacklo_epi8(ones, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bump + k)));
        const __m128i b = _mm_mulhi_epu16(light, b16);
        const __m128i g = _mm_mulhi_epu16(light, g16);
        const __m128i r = _mm_mulhi_epu16(light, r16);
        const __m128i bg = _mm_or_si128(_mm_srli_epi16(b, 8), _mm_and_si128(g, high));
        const __m128i ra = _mm_or_si128(_mm_srli_epi16(r, 8), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), _mm_unpacklo_epi16(bg, ra));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4 + 16), _mm_unpackhi_epi16(bg, ra));
    }
    for (; k < n; ++k) shade_pixel(out + k * 4, bump[k], colour);
}

// The same, sixteen pixels a block; what is left past the last block, with
// no room to run over, goes to the eight-pixel kernel.
__attribute__((target("avx2"))) void shade_run_avx2(uint8_t* out, const uint8_t* bump, size_t n,
                                                    size_t room,
                                                    const std::array<uint8_t, 3>& colour) {
    const size_t rounded = (n + 15) & ~size_t(15);
    if (rounded <= room) n = rounded;
    size_t k = 0;
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i high = _mm256_set1_epi16(short(0xFF00));
    const __m256i b16 = _mm256_set1_epi16(short(colour[0] * 257)),
                  g16 = _mm256_set1_epi16(short(colour[1] * 257)),
                  r16 = _mm256_set1_epi16(short(colour[2] * 257));
    for (; k + 16 <= n; k += 16) {
        const __m256i light = _mm256_or_si256(
            _mm256_slli_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bump + k))),
                8),
            one);
        const __m256i b = _mm256_mulhi_epu16(light, b16);
        const __m256i g = _mm256_mulhi_epu16(light, g16);
        const __m256i r = _mm256_mulhi_epu16(light, r16);
        const __m256i bg = _mm256_or_si256(_mm256_srli_epi16(b, 8), _mm256_and_si256(g, high));
        const __m256i ra = _mm256_or_si256(_mm256_srli_epi16(r, 8), high);
        // Pixels 0-3 and 8-11, then 4-7 and 12-15: put the halves in order.
        const __m256i low = _mm256_unpacklo_epi16(bg, ra);
        const __m256i upper = _mm256_unpackhi_epi16(bg, ra);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * 4),
                            _mm256_permute2x128_si256(low, upper, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k * 4 + 32),
                            _mm256_permute2x128_si256(low, upper, 0x31));
    }
    // The upper halves cleared before the legacy-encoded SSE2 code: the
    // compiler leaves them dirty on its tail call, and every SSE instruction
    // after it, in the game as in the SSE2 kernel, would then pay for them.
    _mm256_zeroupper();
    if (k < n) shade_run_sse2(out + k * 4, bump + k, n - k, room - k, colour);
}
#endif

Kernel kernel_function(ShadeKernel k) {
#if defined(KESTROVA_X86)
    if (k == ShadeKernel::avx2) return shade_run_avx2;
    if (k == ShadeKernel::sse2) return shade_run_sse2;
#endif
    (void)k;
    return shade_run_plain;
}

// Chosen once, at start-up.
const ShadeKernel kBestKernel = [] {
#if defined(KESTROVA_X86)
    __builtin_cpu_init();  // this runs before main
    return __builtin_cpu_supports("avx2") ? ShadeKernel::avx2 : ShadeKernel::sse2;
#else
    return ShadeKernel::plain;
#endif
}();
}  // namespace

bool MapRaster::kernel_available(ShadeKernel k) {
    return k == ShadeKernel::plain ||
           (k == ShadeKernel::sse2 && kBestKernel != ShadeKernel::plain) || k == kBestKernel;
}

ShadeKernel MapRaster::best_kernel() {
    return kBestKernel;
}

void MapRaster::set_kernel(ShadeKernel k) {
    if (!kernel_available(k)) return;
    kernel_ = k;
    build_lights();
}

// Only the SSE2 kernel reads the lights: made when it is chosen, since at
// the display's resolution they would be 16-bit copies of 13 million bumps.
void MapRaster::build_lights() {
    if (kernel_ != ShadeKernel::sse2 || lights_.size() == bump_.size()) return;
    lights_.resize(bump_.size());
    for (size_t k = 0; k < bump_.size(); ++k) lights_[k] = uint16_t((bump_[k] << 8) | 1);
}

MapRaster::MapRaster(int width, int height, std::vector<uint8_t> frontier,
                     std::vector<uint8_t> bump)
    : map_bitmap(size_t(width) * size_t(height) * 4, 0),
      width_(width),
      height_(height),
      frontier_(std::move(frontier)),
      bump_(std::move(bump)),
      kernel_(kBestKernel) {
    // A short raster reads as sea and full light rather than past its end.
    frontier_.resize(size_t(width) * size_t(height), 1);
    bump_.resize(size_t(width) * size_t(height), 255);
    build_lights();
    build_runs();
}

// The frontier raster never changes once loaded: its runs are found once.
void MapRaster::build_runs() {
    runs_.clear();
    const size_t pixels = frontier_.size();
    size_t k = 0;
    while (k < pixels) {
        const uint8_t index = frontier_[k];
        size_t end = k + 1;
        while (end < pixels && frontier_[end] == index) ++end;
        if (end - k == 1 && !runs_.empty() && runs_.back().last == runs_.back().index) {
            runs_.back().end = uint32_t(end);
            runs_.back().last = index;
        } else {
            runs_.push_back({uint32_t(k), uint32_t(end), index, index});
        }
        k = end;
    }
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
        const Colour& colour =
            shown_group_colours ? (*shown_group_colours)[c->group] : owner->colour;
        palette[size_t(i)] = {colour.blue, colour.green, colour.red};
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

    if (kernel_ == ShadeKernel::sse2) build_multipliers();
    const auto span = [&](size_t begin, size_t end) {
        if (kernel_ == ShadeKernel::plain)
            shade_span_plain(begin, end);
        else if (kernel_ == ShadeKernel::sse2)
            shade_span_sse2(begin, end);
        else
            shade_span(begin, end);
    };
    // Rows of the whole width follow each other: one span.
    if (columns == width_) {
        span(start, std::min(start + size_t(rows) * size_t(width_), pixels));
        return;
    }
    size_t offset = start;
    for (int r = 0; r < rows && offset < pixels; ++r) {
        span(offset, std::min(offset + size_t(columns), pixels));
        offset += size_t(width_);
    }
}

void MapRaster::shade_span_plain(size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k)
        shade_pixel(map_bitmap.data() + k * 4, bump_[k], palette[frontier_[k]]);
}

// A span runs through countries: each run in it is shaded at once.
void MapRaster::shade_span(size_t begin, size_t end) {
    if (begin >= end) return;
    const Kernel shade_run = kernel_function(kernel_);
    uint8_t* const shown = map_bitmap.data();
    const uint8_t* const bump = bump_.data();
    auto run = std::upper_bound(runs_.begin(), runs_.end(), begin,
                                [](size_t k, const Run& r) { return k < r.start; });
    --run;  // the first run starts at 0
    for (size_t k = begin; k < end; ++run) {
        const size_t stop = std::min(size_t(run->end), end);
        shade_run(shown + k * 4, bump + k, stop - k, end - k, palette[run->index]);
        if (run->last != run->index && stop == run->end)
            shade_pixel(shown + (stop - 1) * 4, bump[stop - 1], palette[run->last]);
        k = stop;
    }
}

void MapRaster::build_multipliers() {
    for (size_t i = 0; i < palette.size(); ++i) {
        Multipliers& m = multipliers_[i];
        for (int lane = 0; lane < 8; ++lane) {
            m.blue[lane] = uint16_t(palette[i][0] * 257);
            m.green[lane] = uint16_t(palette[i][1] * 257);
            m.red[lane] = uint16_t(palette[i][2] * 257);
        }
    }
}

// The eight-pixel kernel with the runs walked in the same loop: a run costs
// three loads and no call, as most runs are a few blocks long.
void MapRaster::shade_span_sse2(size_t begin, size_t end) {
#if defined(KESTROVA_X86)
    if (begin >= end) return;
    uint8_t* const shown = map_bitmap.data();
    const uint8_t* const bump = bump_.data();
    const uint16_t* const lights = lights_.data();
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    auto run = std::upper_bound(runs_.begin(), runs_.end(), begin,
                                [](size_t k, const Run& r) { return k < r.start; });
    --run;  // the first run starts at 0
    for (size_t k = begin; k < end; ++run) {
        const size_t stop = std::min(size_t(run->end), end);
        const Multipliers& m = multipliers_[run->index];
        const __m128i b16 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.blue));
        const __m128i g16 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.green));
        const __m128i r16 = _mm_load_si128(reinterpret_cast<const __m128i*>(m.red));
        // Whole blocks, over the run's end while the span has room.
        size_t blocks = k + ((stop - k + 7) & ~size_t(7));
        if (blocks > end) blocks = k + ((stop - k) & ~size_t(7));
        const auto block = [&](size_t at) {
            const __m128i light = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lights + at));
            const __m128i b = _mm_mulhi_epu16(light, b16);
            const __m128i g = _mm_mulhi_epu16(light, g16);
            const __m128i r = _mm_mulhi_epu16(light, r16);
            const __m128i bg = _mm_or_si128(_mm_srli_epi16(b, 8), _mm_and_si128(g, high));
            const __m128i ra = _mm_or_si128(_mm_srli_epi16(r, 8), high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + at * 4),
                             _mm_unpacklo_epi16(bg, ra));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(shown + at * 4 + 16),
                             _mm_unpackhi_epi16(bg, ra));
        };
        // Four blocks a turn while they last: runs are some sixty pixels long.
        size_t j = k;
        for (; j + 32 <= blocks; j += 32) {
            block(j);
            block(j + 8);
            block(j + 16);
            block(j + 24);
        }
        for (; j < blocks; j += 8) block(j);
        for (; j < stop; ++j) shade_pixel(shown + j * 4, bump[j], palette[run->index]);
        if (run->last != run->index && stop == run->end) {
            // Most joined pixels are frontiers: black under any relief.
            const std::array<uint8_t, 3>& colour = palette[run->last];
            if (colour == kFrontier)
                std::memcpy(shown + (stop - 1) * 4, kFrontierPixel, 4);
            else
                shade_pixel(shown + (stop - 1) * 4, bump[stop - 1], colour);
        }
        k = stop;
    }
#else
    shade_span_plain(begin, end);
#endif
}

uint8_t MapRaster::SelectCountry(float x, float y) const {
    if (!(x >= 0 && y >= 0 && x < float(width_) && y < float(height_))) return 1;
    const float offset = y * float(width_) + x;
    const auto index = size_t(offset);
    return index < frontier_.size() ? frontier_[index] : 1;
}

}  // namespace kestrova
