#pragma once

#include <array>
#include <cstdint>

#include "world/colour.h"

namespace kestrova {

// How far apart two colours look, to a normal eye and to the three kinds of
// dichromat, on the map as it shades them: what keeps a palette readable.

// The four visions a palette is checked under: dichromacy is simulated at
// full severity (Machado, Oliveira and Fernandes 2009), in linear sRGB.
enum class Vision : uint8_t { normal, protan, deutan, tritan };
constexpr std::array<Vision, 4> all_visions = {Vision::normal, Vision::protan, Vision::deutan,
                                               Vision::tritan};

struct LinearRgb {
    double red = 0, green = 0, blue = 0;  // 0..1
};
struct Lab {
    double l = 0, a = 0, b = 0;
};

// The sRGB transfer function and its inverse, on 0..1.
double srgb_to_linear(double encoded);
double linear_to_srgb(double linear);
LinearRgb linear_of(Colour c);

// The colour as that vision sees it, clamped to the displayable range.
LinearRgb seen_by(LinearRgb c, Vision v);
// The simulation's matrix, row by row (identity for normal vision).
const std::array<std::array<double, 3>, 3>& vision_matrix(Vision v);

// CIE L*a*b* under D65 from linear sRGB.
Lab lab_of(LinearRgb c);
// CIEDE2000 with kL = kC = kH = 1, as Sharma, Wu and Dalal (2005) state it.
double ciede2000(const Lab& x, const Lab& y);

// The colour under the relief's light, channel by channel, as the map
// shades it (channel x light / 255, exactly).
Colour lit(Colour c, uint8_t light);

// The relief lights a palette is checked at: full light, and the land's
// 5th percentile on the shipped relief.
constexpr std::array<uint8_t, 2> checked_lights = {255, 174};

// CIEDE2000 between two colours seen by v, both under the same light.
double seen_distance(Colour x, Colour y, Vision v, uint8_t light = 255);
// The least of seen_distance over every vision and checked light.
double least_distance(Colour x, Colour y);

// Two colours closer than this are taken for one on the map.
constexpr double least_distinct = 10;

}  // namespace kestrova
