#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "map/display_raster.h"

namespace kestrova {
namespace {

using Fault = DisplayRasterCheck::Fault;

// A game raster of 4 x 3 pixels: two countries (5 and 7) with a frontier
// between them, sea on the right.
//   5 5 0 1
//   5 0 7 1
//   5 7 7 1
const std::vector<uint8_t> kGame = {5, 5, 0, 1, 5, 0, 7, 1, 5, 7, 7, 1};
constexpr int kGameW = 4, kGameH = 3;

// The game raster at `factor` times its size, each pixel a block.
std::vector<uint8_t> blocks(int factor) {
    std::vector<uint8_t> out;
    for (int y = 0; y < kGameH * factor; ++y)
        for (int x = 0; x < kGameW * factor; ++x)
            out.push_back(kGame[size_t(y / factor) * kGameW + size_t(x / factor)]);
    return out;
}

struct PixelEdit {
    int x, y;
    uint8_t value;
};

struct AgreementCase {
    const char* name;
    int factor;
    std::vector<PixelEdit> edits;  // on the blocks of the game raster
    Fault fault;
    int x, y;  // the first disagreeing pixel, when it disagrees
    uint8_t index, game;
};

void PrintTo(const AgreementCase& c, std::ostream* os) {
    *os << c.name;
}

const AgreementCase kCases[] = {
    {"BlocksAgree", 2, {}, Fault::none, 0, 0, 0, 0},
    {"FourTimesAgrees", 4, {}, Fault::none, 0, 0, 0, 0},
    // The frontier pixel (2, 0) drawn as country 5 on its left half, 7 on
    // its right: both are named next to it.
    {"CountriesMeetInsideAFrontierPixel",
     2,
     {{4, 0, 5}, {5, 0, 7}, {4, 1, 5}, {5, 1, 7}},
     Fault::none,
     0,
     0,
     0,
     0},
    // Country 7 one game pixel into the sea: the game names 7 at (2, 1).
    {"OneGamePixelPastTheCoast", 2, {{6, 2, 7}}, Fault::none, 0, 0, 0, 0},
    {"FrontierAndSeaAreFreeAnywhere",
     2,
     {{0, 0, 0}, {1, 5, 1}, {3, 3, 0}},
     Fault::none,
     0,
     0,
     0,
     0},
    // Country 7 at game pixel (0, 0): the nearest 7 is two game pixels away.
    {"TwoGamePixelsAwayDisagrees", 2, {{1, 1, 7}}, Fault::disagrees, 1, 1, 7, 5},
    {"CountryInTheFarSeaDisagrees", 4, {{15, 0, 5}}, Fault::disagrees, 15, 0, 5, 1},
    {"IndexTheGameNeverNamesDisagrees", 2, {{2, 4, 9}}, Fault::disagrees, 2, 4, 9, 7},
    // Row by row, the first one found is reported.
    {"FirstDisagreementIsReported", 2, {{7, 5, 5}, {6, 1, 5}}, Fault::disagrees, 6, 1, 5, 1},
};

class DisplayRasterAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(DisplayRasterAgreement, EveryCountryPixelIsNamedByTheGameNearby) {
    const AgreementCase& c = GetParam();
    std::vector<uint8_t> display = blocks(c.factor);
    const int width = kGameW * c.factor;
    for (const PixelEdit& e : c.edits) display[size_t(e.y) * size_t(width) + size_t(e.x)] = e.value;
    const DisplayRasterCheck check =
        check_display_raster(display, width, kGameH * c.factor, kGame, kGameW, kGameH);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.agrees(), c.fault == Fault::none);
    EXPECT_EQ(check.factor, c.factor);
    if (c.fault == Fault::disagrees) {
        EXPECT_EQ(check.x, c.x);
        EXPECT_EQ(check.y, c.y);
        EXPECT_EQ(int(check.index), int(c.index));
        EXPECT_EQ(int(check.game), int(c.game));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayRasterAgreement, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AgreementCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DisplayRasterSize, OnlyAWholeMultipleOfTheGameRasterIsChecked) {
    struct Case {
        int width, height;
        size_t pixels;
        bool fits;
    };
    const Case cases[] = {
        {8, 6, 48, true},   // twice
        {4, 3, 12, true},   // the game raster's own size
        {8, 3, 24, false},  // twice as wide only
        {9, 6, 54, false},  // not a multiple
        {8, 6, 47, false},  // fewer bytes than pixels
        {0, 0, 0, false},   // nothing
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> display(c.pixels, 1);
        const DisplayRasterCheck check =
            check_display_raster(display, c.width, c.height, kGame, kGameW, kGameH);
        EXPECT_EQ(check.fault == Fault::not_a_multiple, !c.fits) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace kestrova
