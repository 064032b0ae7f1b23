#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "world/colour.h"
#include "world/message.h"
#include "world/tables.h"

namespace kestrova {

class day;

// How the recomputation shades its spans. plain: pixel by pixel, the
// definition the others are checked against; sse2: eight pixels at a time;
// avx2: sixteen, where the processor has it.
enum class ShadeKernel : uint8_t { plain, sse2, avx2 };

// The map's pixel logic without any window: the frontier raster (a country
// index per pixel), the relief raster, the palette and the shown picture.
class MapRaster {
public:
    // Both rasters hold width x height bytes, row after row.
    MapRaster(int width, int height, std::vector<uint8_t> frontier, std::vector<uint8_t> bump);

    // Bounds scan: widens every country's zone over its pixels and sets its
    // centre. progress(y) is told each row before it is scanned.
    void Init(CountryTable& countries, const day& today,
              const std::function<void(int)>& progress = {}) const;
    void update_map_palette(const CountryTable& countries, const GroupTable& groups,
                            const day& today);
    // Recomputes map_bitmap over the zone grown by one pixel to the left and top.
    void Multiply(Rect zone, const CountryTable& countries, const GroupTable& groups,
                  const day& today);
    // The kernel Multiply uses; a new raster takes the best the processor
    // runs, found once. Asking for one it cannot run changes nothing.
    ShadeKernel kernel() const { return kernel_; }
    void set_kernel(ShadeKernel k);
    static bool kernel_available(ShadeKernel k);
    static ShadeKernel best_kernel();
    // 1 (sea, no country) for points off the map.
    uint8_t SelectCountry(float x, float y) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& frontier() const { return frontier_; }
    const std::vector<uint8_t>& bump() const { return bump_; }

    // The colour each group is shown in, in place of its own, while set (a
    // display palette); the groups' colours stay as they are.
    const std::array<Colour, 256>* shown_group_colours = nullptr;

    // Blue, green, red per entry, like map_bitmap's pixels.
    std::array<std::array<uint8_t, 3>, 256> palette{};
    // Four bytes per pixel: blue, green, red, and 0xFF once recomputed (so
    // the picture reads as opaque wherever it is shown).
    std::vector<uint8_t> map_bitmap;

private:
    // A stretch of one index over the flattened frontier raster (a sea run
    // goes on into the next row). A one-pixel stretch after it is joined to
    // it as its last pixel, shaded with its own index: the span is shaded in
    // one go and that pixel mended after.
    struct Run {
        uint32_t start, end;
        uint8_t index, last;
    };
    void build_runs();
    void build_lights();
    void shade_span(size_t begin, size_t end);
    void shade_span_sse2(size_t begin, size_t end);
    void shade_span_plain(size_t begin, size_t end);
    void build_multipliers();

    int width_;
    int height_;
    std::vector<uint8_t> frontier_;
    std::vector<uint8_t> bump_;
    std::vector<Run> runs_;
    ShadeKernel kernel_;
    // Each palette entry's channels times 257, eight lanes each, made once
    // per recomputation so that a run only loads them.
    struct alignas(16) Multipliers {
        uint16_t blue[8], green[8], red[8];
    };
    std::array<Multipliers, 256> multipliers_{};
    // Every pixel's (bump << 8) | 1, the relief never changing: the SSE2
    // kernel loads its lights ready instead of widening them. Empty while
    // another kernel shades.
    std::vector<uint16_t> lights_;
};

// Exact n / 255 for 0 <= n <= 65535 by multiply and shift.
constexpr uint32_t divide_by_255(uint32_t n) {
    return (n + 1 + (n >> 8)) >> 8;
}
// light x channel / 255, exactly, for two bytes, from one high half of a
// 16 x 16-bit product: its high byte. ((light << 8) | 1) x (channel x 257)
// is light x channel x 65792 plus a little, and 2^24 / 65792 is 255 and a
// hair: the hair never reaches the next integer.
constexpr uint32_t shade_by_high_product(uint32_t light, uint32_t channel) {
    return ((((light << 8) | 1) * (channel * 257)) >> 16) >> 8;
}

}  // namespace kestrova
