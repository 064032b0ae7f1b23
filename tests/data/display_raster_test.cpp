// Checks the committed display rasters against the game's: the sharp
// picture must name the same country as the game raster wherever it names
// one, within one game pixel, and be sharper than the game raster enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "map/display_raster.h"
#include "platform/image_file.h"

namespace kestrova {
namespace {

constexpr int kWidth = 1160, kHeight = 740, kFactor = 4;
// 4640 x 2960 display pixels.
constexpr int kDisplayWidth = kWidth * kFactor, kDisplayHeight = kHeight * kFactor;
// Pixel values of both frontier rasters: 0 is a frontier line, 1 the sea, and 2 to 158 are the 157
// countries.
constexpr int kFrontier = 0, kSea = 1, kFirstCountry = 2, kLastCountry = 158;

const std::string kFolder = KESTROVA_SOURCE_DATA "/qvs/";

// Loads the four rasters once for the whole suite, since a display raster alone has 13,734,400
// pixels. The tests only read them, so they can share them and run in any order.
class DisplayRasters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // A file that can't be loaded becomes an empty raster, so the pointer is valid either way
        // and SetUp() can report the failure.
        game_ = new GreyRaster(load_grey_raster(kFolder + "frontier.tif", kWidth, kHeight, error)
                                   .value_or(GreyRaster{}));
        game_bump_ = new GreyRaster(
            load_grey_raster(kFolder + "bump.tif", kWidth, kHeight, error).value_or(GreyRaster{}));
        // Both strings must exist before the display rasters are loaded, because
        // load_display_raster() is given them for its reason.
        frontier_why_ = new std::string;
        bump_why_ = new std::string;
        display_ = new GreyRaster(load_display_raster(kFolder + "frontier4x.tif", kDisplayWidth,
                                                      kDisplayHeight, *frontier_why_)
                                      .value_or(GreyRaster{}));
        display_bump_ = new GreyRaster(
            load_display_raster(kFolder + "bump4x.tif", kDisplayWidth, kDisplayHeight, *bump_why_)
                .value_or(GreyRaster{}));
    }
    static void TearDownTestSuite() {
        delete game_;
        delete game_bump_;
        delete display_;
        delete display_bump_;
        delete frontier_why_;
        delete bump_why_;
    }
    // A fatal failure here keeps the test body from running, so the bodies can index the pixels
    // without testing the sizes again.
    void SetUp() override {
        ASSERT_EQ(game_->width, kWidth) << "frontier.tif or bump.tif unreadable";
        ASSERT_EQ(game_bump_->width, kWidth);
        ASSERT_EQ(display_->width, kDisplayWidth) << *frontier_why_;
        ASSERT_EQ(display_bump_->width, kDisplayWidth) << *bump_why_;
    }

    // Pixels lie row by row: (3, 2) is at 2 * 1160 + 3 = 2323. The coordinates aren't checked, so
    // callers must keep them inside the raster.
    static int game(int x, int y) { return game_->pixels[size_t(y) * kWidth + size_t(x)]; }
    static int display(int x, int y) {
        return display_->pixels[size_t(y) * kDisplayWidth + size_t(x)];
    }

    static GreyRaster* game_;
    static GreyRaster* game_bump_;
    static GreyRaster* display_;
    static GreyRaster* display_bump_;
    static std::string* frontier_why_;
    static std::string* bump_why_;
};
GreyRaster* DisplayRasters::game_ = nullptr;
GreyRaster* DisplayRasters::game_bump_ = nullptr;
GreyRaster* DisplayRasters::display_ = nullptr;
GreyRaster* DisplayRasters::display_bump_ = nullptr;
std::string* DisplayRasters::frontier_why_ = nullptr;
std::string* DisplayRasters::bump_why_ = nullptr;

TEST_F(DisplayRasters, EveryDisplayPixelAgreesWithTheGameRaster) {
    const DisplayRasterCheck check = check_display_raster(
        display_->pixels, kDisplayWidth, kDisplayHeight, game_->pixels, kWidth, kHeight);
    EXPECT_EQ(check.factor, kFactor);
    EXPECT_TRUE(check.agrees()) << "display pixel " << check.x << ", " << check.y << " names "
                                << int(check.index) << ", the game raster " << int(check.game);
    // The same agreement asked for through the call that takes the file's path and gives a reason,
    // which must stay empty when the rasters agree.
    std::string why;
    EXPECT_TRUE(display_raster_agrees(kFolder + "frontier4x.tif", *display_, *game_, why)) << why;
    EXPECT_EQ(why, "");
}

TEST_F(DisplayRasters, EveryCountryIsThereAtAboutSixteenTimesItsGamePixels) {
    // One counter for each value a byte can hold, so any pixel is a valid index.
    std::array<long, 256> display_pixels{}, game_pixels{};
    for (const uint8_t v : display_->pixels) ++display_pixels[v];
    for (const uint8_t v : game_->pixels) ++game_pixels[v];
    for (int v = kLastCountry + 1; v < 256; ++v)
        EXPECT_EQ(display_pixels[v], 0) << "stray value " << v;
    for (int c = kFirstCountry; c <= kLastCountry; ++c) {
        // Thinner frontier lines give small countries a little more.
        const double ratio =
            double(display_pixels[c]) / (kFactor * kFactor) / double(game_pixels[c]);
        // A country of 100 game pixels has 1600 display pixels at ratio 1, and passes between 1200
        // and 2800. One missing from the display gives 0 and fails; one missing from both gives 0
        // / 0, a NaN, which fails both comparisons.
        EXPECT_GT(ratio, 0.75) << "country " << c;
        EXPECT_LT(ratio, 1.75) << "country " << c;
    }
    // Frontier lines of one display pixel: about a quarter of the game's share.
    const double display_share = double(display_pixels[kFrontier]) / display_->pixels.size();
    const double game_share = double(game_pixels[kFrontier]) / game_->pixels.size();
    // A line one pixel wide is four times as long on the display but lies among sixteen times as
    // many pixels, hence a quarter. The bounds allow a factor of two either way.
    EXPECT_LT(display_share, game_share / 2);
    EXPECT_GT(display_share, game_share / 8);
}

// The game raster enlarged would fill every 4 x 4 block with one value; the
// display raster follows the coasts inside the blocks.
TEST_F(DisplayRasters, CoastsAreSharperThanTheGameRasterEnlarged) {
    long mixed_blocks = 0, game_coast = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int sea = 0;
            for (int dy = 0; dy < kFactor; ++dy)
                for (int dx = 0; dx < kFactor; ++dx)
                    sea += display(kFactor * x + dx, kFactor * y + dy) == kSea;
            // Of a block's 16 pixels, 1 to 15 at sea make it mixed. This is counted before the sea
            // pixels are skipped below, because a coast may also cut into a block that is sea in
            // the game raster.
            mixed_blocks += sea > 0 && sea < kFactor * kFactor;
            if (game(x, y) == kSea) continue;
            bool coast = false;
            // Only the four direct neighbours count. The bounds are tested before game() is
            // called, and a neighbour off the map is not sea.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int xx = x + dx, yy = y + dy;
                coast = coast ||
                        (xx >= 0 && yy >= 0 && xx < kWidth && yy < kHeight && game(xx, yy) == kSea);
            }
            game_coast += coast;
        }
    }
    // A merely enlarged raster would leave mixed_blocks at 0.
    EXPECT_GT(mixed_blocks, game_coast / 2);
}

// Places deep inside their country, projected at the display's size.
TEST_F(DisplayRasters, PlacesFallInTheirCountry) {
    struct Case {
        const char* place;
        double lon, lat;
        int country;
    };
    // The expected numbers are pixel values of the display raster. Honolulu and Port Stanley are
    // expected to fall in the sea.
    const Case cases[] = {
        {"Paris", 2.35, 48.86, 4},          {"Sanaa", 44.21, 15.35, 129},
        {"Mukalla", 49.12, 14.60, 130},     {"Simferopol", 34.10, 44.95, 146},
        {"Saul", -53.20, 3.62, 118},        {"Denver", -104.99, 39.74, 100},
        {"Kingston", -76.79, 18.00, 112},   {"Doha", 51.53, 25.29, 137},
        {"Honolulu", -157.86, 21.31, kSea}, {"Port Stanley", -57.85, -51.69, kSea},
    };
    constexpr double pi = std::numbers::pi;
    // Display pixels per radian of longitude, about 738.5, so that 360 degrees fill the width.
    const double scale = kDisplayWidth / (2 * pi);
    for (const Case& c : cases) {
        // The map is centred on 11 degrees east. A longitude of -175 gives -186, which wraps to
        // 174 and so lands near the right edge instead of off the left.
        double lambda = c.lon - 11;
        if (lambda < -180) lambda += 360;
        const double phi = c.lat * pi / 180;
        const int x = int(std::floor(kDisplayWidth / 2.0 + scale * lambda * pi / 180));
        // The Miller cylindrical projection. The equator falls on row 1480, and north is
        // subtracted because rows count downwards. Paris comes out at x 2208, y 794.
        const int y = int(std::floor(kDisplayHeight / 2.0 -
                                     scale * 1.25 * std::log(std::tan(pi / 4 + 0.4 * phi))));
        ASSERT_TRUE(x >= 0 && x < kDisplayWidth && y >= 0 && y < kDisplayHeight) << c.place;
        EXPECT_EQ(display(x, y), c.country) << c.place << " at display pixel " << x << ", " << y;
    }
}

TEST_F(DisplayRasters, ReliefMatchesTheGameReliefBlockByBlock) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double block = 0;
            for (int dy = 0; dy < kFactor; ++dy)
                for (int dx = 0; dx < kFactor; ++dx)
                    block += display_bump_->pixels[size_t(kFactor * y + dy) * kDisplayWidth +
                                                   size_t(kFactor * x + dx)];
            // Compares the mean of the 16 display values with the one game value: a block
            // averaging 203.5 over a game pixel of 200 adds 3.5. The limit below is on the average
            // over all 858,400 game pixels, so single blocks may differ by more.
            sum += std::abs(block / (kFactor * kFactor) -
                            game_bump_->pixels[size_t(y) * kWidth + size_t(x)]);
        }
    }
    EXPECT_LT(sum / (double(kWidth) * kHeight), 4.0);
    // Land and sea are shaded by the display's own coasts: the sea stays
    // blue, flat land keeps nearly its colour.
    double sea = 0;
    long sea_count = 0;
    std::vector<int> land;
    for (size_t i = 0; i < display_->pixels.size(); ++i) {
        if (display_->pixels[i] == kSea) {
            sea += display_bump_->pixels[i];
            ++sea_count;
        } else if (display_->pixels[i] != kFrontier) {
            land.push_back(display_bump_->pixels[i]);
        }
    }
    EXPECT_GT(sea / sea_count, 150.0);
    // Puts only the middle element in its sorted place, which is all a median needs and cheaper
    // than a full sort. A minority of strongly shaded pixels moves a median far less than a mean.
    std::nth_element(land.begin(), land.begin() + ptrdiff_t(land.size() / 2), land.end());
    EXPECT_GE(land[land.size() / 2], 225);
    EXPECT_LE(land[land.size() / 2], 250);
}

}  // namespace
}  // namespace kestrova
