#include <gtest/gtest.h>

#include "map/map_raster.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(DivideBy255Test, ExactForEveryProductOfTwoBytes) {
    for (uint32_t n = 0; n <= 255u * 255u; ++n) ASSERT_EQ(divide_by_255(n), n / 255) << n;
}

// A 8 x 6 map: sea around two countries, 2 on the left and 3 on the right,
// with a frontier column between them.
class MapRasterTest : public ::testing::Test {
protected:
    static constexpr int W = 8, H = 6;
    MapRasterTest() : a(tiny.add("A", TinyWorld::hawk)), b(tiny.add("B", TinyWorld::dove)) {
        tiny.world.today.map_width = W;
        tiny.world.today.map_height = H;
        for (Country* c : {&a, &b}) c->zone = {W - 1, H - 1, 0, 0};
        const char* rows[H] = {"11111111",  //
                               "12220331",  //
                               "12220331",  //
                               "11220331",  //
                               "11111111",  //
                               "11111111"};
        std::vector<uint8_t> frontier;
        for (const char* row : rows)
            for (int x = 0; x < W; ++x) frontier.push_back(uint8_t(row[x] - '0'));
        std::vector<uint8_t> bump(W * H, 255);
        bump[1 * W + 1] = 128;
        bump[1 * W + 4] = 0;  // frontier in the dark
        raster = std::make_unique<MapRaster>(W, H, std::move(frontier), std::move(bump));
    }
    std::array<uint8_t, 3> shown(int x, int y) const {
        const uint8_t* p = raster->map_bitmap.data() + (size_t(y) * W + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    void full_refresh() {
        raster->Multiply({0, 0, W - 1, H - 1}, tiny.world.countries, tiny.world.groups,
                         tiny.world.today);
    }
    TinyWorld tiny;
    Country& a;
    Country& b;
    std::unique_ptr<MapRaster> raster;
};

TEST_F(MapRasterTest, BoundsAndCentres) {
    std::vector<int> rows_told;
    raster->Init(tiny.world.countries, tiny.world.today, [&](int y) { rows_told.push_back(y); });
    EXPECT_EQ(a.zone, (Rect{1, 1, 3, 3}));
    EXPECT_EQ(b.zone, (Rect{5, 1, 6, 3}));
    EXPECT_FLOAT_EQ(a.center_x, 2);
    EXPECT_FLOAT_EQ(b.center_x, 5.5f);
    EXPECT_EQ(rows_told.front(), 0);
    EXPECT_EQ(rows_told.back(), H - 2);
}

TEST_F(MapRasterTest, ACountryWithoutPixelsSitsInTheMiddle) {
    Country& ghost = tiny.add("Ghost", TinyWorld::calm);
    ghost.zone = {W - 1, H - 1, 0, 0};
    raster->Init(tiny.world.countries, tiny.world.today);
    EXPECT_FLOAT_EQ(ghost.center_x, (W - 1) / 2.0f);
    EXPECT_FLOAT_EQ(ghost.center_y, (H - 1) / 2.0f);
    // Recomputing its empty zone touches one pixel only.
    full_refresh();
    std::fill(raster->map_bitmap.begin(), raster->map_bitmap.end(), 7);
    raster->Multiply(ghost.zone, tiny.world.countries, tiny.world.groups, tiny.world.today);
    int changed = 0;
    for (size_t i = 0; i < raster->map_bitmap.size(); i += 4) changed += raster->map_bitmap[i] != 7;
    EXPECT_EQ(changed, 1);
}

TEST_F(MapRasterTest, ColoursAreTheGroupsDarkenedByTheRelief) {
    full_refresh();
    EXPECT_EQ(shown(2, 2), (std::array<uint8_t, 3>{0, 0, 200}));    // hawk red, full light
    EXPECT_EQ(shown(1, 1), (std::array<uint8_t, 3>{0, 0, 100}));    // 200 x 128 / 255
    EXPECT_EQ(shown(5, 2), (std::array<uint8_t, 3>{200, 0, 0}));    // dove blue
    EXPECT_EQ(shown(4, 2), (std::array<uint8_t, 3>{0, 0, 0}));      // frontier
    EXPECT_EQ(shown(0, 0), (std::array<uint8_t, 3>{120, 40, 20}));  // sea
}

TEST_F(MapRasterTest, FullRefreshCoversEveryPixelOnce) {
    std::fill(raster->map_bitmap.begin(), raster->map_bitmap.end(), 7);
    full_refresh();
    for (size_t i = 0; i < raster->map_bitmap.size(); i += 4)
        ASSERT_NE(raster->map_bitmap[i + 2], 7) << "pixel " << i / 4;
}

TEST_F(MapRasterTest, AConquestRepaintsTheWholeCountryAndOnlyItsNeighboursOwnColours) {
    raster->Init(tiny.world.countries, tiny.world.today);
    full_refresh();
    b.set_group(TinyWorld::hawk);
    raster->Multiply(b.zone, tiny.world.countries, tiny.world.groups, tiny.world.today);
    for (int y = 1; y <= 3; ++y)
        for (int x = 5; x <= 6; ++x) EXPECT_EQ(shown(x, y), (std::array<uint8_t, 3>{0, 0, 200}));
    EXPECT_EQ(shown(4, 0), (std::array<uint8_t, 3>{120, 40, 20}));
}

TEST_F(MapRasterTest, LookupOnAndOffTheMap) {
    EXPECT_EQ(raster->SelectCountry(2, 2), 2);
    EXPECT_EQ(raster->SelectCountry(5.9f, 1), 3);
    EXPECT_EQ(raster->SelectCountry(1, 1.9f), 1);  // offset 16.2: row 2, column 0
    EXPECT_EQ(raster->SelectCountry(-1, 2), 1);
    EXPECT_EQ(raster->SelectCountry(2, H), 1);
    EXPECT_EQ(raster->SelectCountry(W + 3, 0), 1);
}

TEST_F(MapRasterTest, ZonesOutsideTheMapAreHarmless) {
    raster->Multiply({1e9f, 1e9f, 2e9f, 2e9f}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    raster->Multiply({-50, -50, 1e9f, 1e9f}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    raster->Multiply({W - 1, H - 1, W + 10, H + 10}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    EXPECT_EQ(shown(W - 1, H - 1), (std::array<uint8_t, 3>{120, 40, 20}));
}

}  // namespace
}  // namespace kestrova
