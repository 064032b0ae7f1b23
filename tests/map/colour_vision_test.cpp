/*
 * Checks the colour arithmetic from the bottom up, each step against figures known beforehand. The
 * colour difference is held to a published table, then the sRGB, linear and Lab conversions to
 * known points. The simulated dichromacies and the scaling by light follow, on colours chosen by
 * hand. The last test runs the distance under each dichromacy over the groups of the default
 * world, so its figures depend on the shipped colours as well as on the arithmetic.
 */
#include "map/colour_vision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world/default_world.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {
namespace {

// Sharma, Wu and Dalal (2005), table 1: every pair with its CIEDE2000.
struct SharmaPair {
    Lab x, y;
    double distance;
};
// Some rows differ only in the last digit on purpose. Between the tenth and the eleventh, b of the
// second colour goes from 0.0010 to 0.0011 and the distance jumps from 7.1792 to 7.2195: the two
// hues are nearly opposite, and the mean hue switches sides. Rounding the inputs would lose these
// cases.
constexpr SharmaPair kSharma[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000, GivesThePublishedDistanceOfEveryTestPairBothWays) {
    // Counted from 1, so a failure names the row by its place in the table.
    int pair = 1;
    for (const SharmaPair& p : kSharma) {
        // The table has four decimals, so 5e-5 is half a unit of its last digit.
        EXPECT_NEAR(ciede2000(p.x, p.y), p.distance, 5e-5) << "pair " << pair;
        EXPECT_NEAR(ciede2000(p.y, p.x), p.distance, 5e-5) << "pair " << pair << " reversed";
        // Exactly zero, with no tolerance: equal colours have no difference to round.
        EXPECT_EQ(ciede2000(p.x, p.x), 0) << "pair " << pair;
        ++pair;
    }
}

TEST(ColourVision, SrgbRoundTripsAndLabHasItsKnownPoints) {
    for (int v = 0; v <= 255; ++v) {
        const double e = v / 255.0;
        // The value stays a double between the two calls, so the tolerance can be far finer than
        // one step of 1/255.
        EXPECT_NEAR(linear_to_srgb(srgb_to_linear(e)), e, 1e-12) << v;
    }
    // A round trip alone would pass for any two functions that undo each other; this fixes the
    // curve itself: ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214041.
    EXPECT_NEAR(srgb_to_linear(0.5), 0.214041, 1e-6);
    const Lab white = lab_of(linear_of({255, 255, 255, 0}));
    // White comes out at 100 with no a or b only if the reference white agrees with the conversion
    // from RGB.
    EXPECT_NEAR(white.l, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    // sRGB red, as every converter gives it.
    const Lab red = lab_of(linear_of({255, 0, 0, 0}));
    EXPECT_NEAR(red.l, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
}

TEST(ColourVision, TheSimulationsKeepGreysAndLoseTheirOwnContrast) {
    for (const Vision v : all_visions) {
        for (const double grey : {0.0, 0.2, 1.0}) {
            // The grey is given as linear light, not as an sRGB value. Equal parts must stay
            // equal, or neutral colours would take on a tint.
            const LinearRgb seen = seen_by({grey, grey, grey}, v);
            EXPECT_NEAR(seen.red, grey, 2e-3);
            EXPECT_NEAR(seen.green, grey, 2e-3);
            EXPECT_NEAR(seen.blue, grey, 2e-3);
        }
    }
    // Each dichromat loses its own confusion line, and only that one.
    const Colour red{200, 60, 40, 0}, olive{130, 110, 30, 0};
    // The bounds leave a gap: a pair must be over 15 apart in normal vision and under 10 in the
    // simulated one, so a small drift in either does not pass for a loss of contrast.
    EXPECT_GT(seen_distance(red, olive, Vision::normal), 15);
    EXPECT_LT(seen_distance(red, olive, Vision::deutan), 10);
    const Colour blue{40, 120, 200, 0}, green_blue{40, 150, 120, 0};
    EXPECT_GT(seen_distance(blue, green_blue, Vision::normal), 15);
    EXPECT_LT(seen_distance(blue, green_blue, Vision::tritan), 10);
}

TEST(ColourVision, LitShadesAsTheMapDoes) {
    // Full light changes nothing, and the fourth member comes through as it was.
    EXPECT_EQ(lit({255, 128, 0, 7}, 255), (Colour{255, 128, 0, 7}));
    // 128 * 174 / 255 is 87.3 and gives 87; 1 * 174 / 255 is 0.68 and gives 0, where rounding
    // would give 1.
    EXPECT_EQ(lit({255, 128, 1, 0}, 174), (Colour{174, 87, 0, 0}));  // truncated, as shaded
    EXPECT_EQ(lit({255, 255, 255, 0}, 0), (Colour{0, 0, 0, 0}));
}

// The shipped groups' closest pairs under each dichromacy, at full light.
TEST(ColourVision, TheShippedColoursCollideForDichromats) {
    World world;
    build_default_world(world);
    // The least distance over the 45 pairs of groups 0 to 9, each pair taken once since j starts
    // above i. All ten must exist, as they are dereferenced unchecked.
    const auto closest = [&](Vision v) {
        double least = INFINITY;
        for (int i = 0; i <= 9; ++i)
            for (int j = i + 1; j <= 9; ++j)
                least = std::min(least, seen_distance(world.groups[size_t(i)]->colour,
                                                      world.groups[size_t(j)]->colour, v));
        return least;
    };
    // These figures are measured from the shipped colours, so a change to one of the ten can move
    // them even when the arithmetic is right.
    EXPECT_NEAR(closest(Vision::protan), 4.4, 0.05);
    EXPECT_NEAR(closest(Vision::deutan), 5.8, 0.05);
    EXPECT_NEAR(closest(Vision::tritan), 9.0, 0.05);
    // Ties the minimum to a pair: groups 0 and 9 are as close for protan as the closest found
    // above, and groups 1 and 8 likewise for deutan.
    EXPECT_NEAR(seen_distance(world.groups[0]->colour, world.groups[9]->colour, Vision::protan),
                4.4, 0.05);
    EXPECT_NEAR(seen_distance(world.groups[1]->colour, world.groups[8]->colour, Vision::deutan),
                5.8, 0.05);
}

}  // namespace
}  // namespace kestrova
