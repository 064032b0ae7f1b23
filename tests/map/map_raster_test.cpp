/*
 * Pins how the country map is painted: each pixel's index picks a group's colour, the relief
 * darkens it, and Multiply writes the result for one zone into map_bitmap. A hand-drawn 8 x 6 map
 * gives zones, colours and lookups that can be checked by eye; there Init has to run before a
 * country's zone is used, because the fixture starts the zones inverted. The SSE2 and AVX2 kernels
 * are then held to the plain one, byte for byte, on the real map and on tiny pictures. Both sides
 * of such a comparison start from the same picture, since pixels outside the zone count as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "map/map_raster.h"
#include "platform/image_file.h"
#include "support/tiny_world.h"
#include "world/world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(DivideBy255Test, ExactForEveryProductOfTwoBytes) {
    // 255 x 255 = 65025 is the largest product of two bytes, so the loop covers the whole range
    // the shading can ask for. The quotient rounds down: 254 gives 0 and 255 gives 1.
    for (uint32_t n = 0; n <= 255u * 255u; ++n) ASSERT_EQ(divide_by_255(n), n / 255) << n;
}

TEST(DivideBy255Test, TheHighProductShadesEveryLightAndChannelExactly) {
    for (uint32_t light = 0; light <= 255; ++light)
        for (uint32_t channel = 0; channel <= 255; ++channel)
            ASSERT_EQ(shade_by_high_product(light, channel), light * channel / 255)
                << light << " x " << channel;
}

// A 8 x 6 map: sea around two countries, 2 on the left and 3 on the right,
// with a frontier column between them.
class MapRasterTest : public ::testing::Test {
protected:
    static constexpr int W = 8, H = 6;
    // The references bind to what tiny.add returns, and members are initialised in the order they
    // are declared, so tiny has to stay declared above a and b.
    MapRasterTest() : a(tiny.add("A", TinyWorld::hawk)), b(tiny.add("B", TinyWorld::dove)) {
        tiny.world.today.map_width = W;
        tiny.world.today.map_height = H;
        // An inverted zone, left 7 and right 0, is the starting value for a search of smallest and
        // largest coordinates: the first pixel found replaces all four sides. Init turns it into
        // the real bounds.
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
        // Light 255 leaves a colour unchanged, so only the pixels set below differ from the plain
        // group colours.
        std::vector<uint8_t> bump(W * H, 255);
        bump[1 * W + 1] = 128;
        bump[1 * W + 4] = 0;  // frontier in the dark
        raster = std::make_unique<MapRaster>(W, H, std::move(frontier), std::move(bump));
    }
    // A pixel takes four bytes, with blue first and red third, so hawk red reads as {0, 0, 200}.
    // The fourth byte is left out of the comparison.
    std::array<uint8_t, 3> shown(int x, int y) const {
        const uint8_t* p = raster->map_bitmap.data() + (size_t(y) * W + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    void full_refresh() {
        // Right and bottom are inclusive, hence W - 1 and H - 1 for the whole map.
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
    // Country 2 has no pixel at column 1 of row 3, but rows 1 and 2 reach it, so the left bound is
    // still 1. The centre is the middle of the bounds: (1 + 3) / 2 = 2, and (5 + 6) / 2 = 5.5 for
    // country 3.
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
    // With no pixel found the zone stays {7, 5, 0, 0}, whose midpoint is 3.5, 2.5, the middle of
    // the map.
    EXPECT_FLOAT_EQ(ghost.center_x, (W - 1) / 2.0f);
    EXPECT_FLOAT_EQ(ghost.center_y, (H - 1) / 2.0f);
    // Recomputing its empty zone touches one pixel only.
    full_refresh();
    // No colour on this map has 7 as its first byte (sea 120, dove 200, hawk and frontier 0), so
    // looking at that byte alone is enough to count the repainted pixels.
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
    // The third byte is 20 for sea, 200 or 100 for hawk and 0 for dove and frontier, so a 7 left
    // there means the pixel was skipped.
    std::fill(raster->map_bitmap.begin(), raster->map_bitmap.end(), 7);
    full_refresh();
    for (size_t i = 0; i < raster->map_bitmap.size(); i += 4)
        ASSERT_NE(raster->map_bitmap[i + 2], 7) << "pixel " << i / 4;
}

TEST_F(MapRasterTest, AConquestRepaintsTheWholeCountryAndOnlyItsNeighboursOwnColours) {
    // Needed for b.zone: before Init it is still the inverted starting zone, and the repaint below
    // would miss the country.
    raster->Init(tiny.world.countries, tiny.world.today);
    full_refresh();
    b.set_group(TinyWorld::hawk);
    raster->Multiply(b.zone, tiny.world.countries, tiny.world.groups, tiny.world.today);
    for (int y = 1; y <= 3; ++y)
        for (int x = 5; x <= 6; ++x) EXPECT_EQ(shown(x, y), (std::array<uint8_t, 3>{0, 0, 200}));
    EXPECT_EQ(shown(4, 0), (std::array<uint8_t, 3>{120, 40, 20}));
}

TEST_F(MapRasterTest, LookupOnAndOffTheMap) {
    // Coordinates are combined into one offset, y * 8 + x, and the fraction is dropped at the end:
    // 5.9 + 8 = 13.9 becomes 13, row 1, column 5. A fraction in y can therefore move the answer to
    // another column and row, as in the third case.
    EXPECT_EQ(raster->SelectCountry(2, 2), 2);
    EXPECT_EQ(raster->SelectCountry(5.9f, 1), 3);
    EXPECT_EQ(raster->SelectCountry(1, 1.9f), 1);  // offset 16.2: row 2, column 0
    EXPECT_EQ(raster->SelectCountry(-1, 2), 1);
    EXPECT_EQ(raster->SelectCountry(2, H), 1);
    // Column 11 of row 0 would be offset 11, which is row 1, column 3 and country 2. The answer 1
    // shows that x is checked against the width before the offset is used.
    EXPECT_EQ(raster->SelectCountry(W + 3, 0), 1);
}

TEST_F(MapRasterTest, ZonesOutsideTheMapAreHarmless) {
    // Nothing is asserted between the calls: the first zone lies wholly beyond the map, the second
    // covers it all, and the third shares just the corner pixel that is read at the end.
    raster->Multiply({1e9f, 1e9f, 2e9f, 2e9f}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    raster->Multiply({-50, -50, 1e9f, 1e9f}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    raster->Multiply({W - 1, H - 1, W + 10, H + 10}, tiny.world.countries, tiny.world.groups,
                     tiny.world.today);
    EXPECT_EQ(shown(W - 1, H - 1), (std::array<uint8_t, 3>{120, 40, 20}));
}

// The real map and world, recomputed by each kernel from the same picture:
// every buffer must equal the pixel-by-pixel one, untouched pixels included.
class MapKernelTest : public ::testing::TestWithParam<ShadeKernel> {
protected:
    static constexpr int W = 1160, H = 740;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, which matters because raster is
        // still null at this point.
        if (!MapRaster::kernel_available(GetParam()))
            GTEST_SKIP() << "this processor cannot run the kernel";
        const std::string folder = KESTROVA_SOURCE_DATA "/qvs/";
        std::string error;
        auto frontier = load_grey_raster(folder + "frontier.tif", W, H, error);
        auto bump = load_grey_raster(folder + "bump.tif", W, H, error);
        ASSERT_TRUE(frontier && bump) << error;
        raster =
            std::make_unique<MapRaster>(W, H, std::move(frontier->pixels), std::move(bump->pixels));
        // World, services and raster have to be in place first: build fills the world, and scan
        // takes the finished raster. The tests read the countries' zones afterwards.
        world.today.services = &services;
        start.build(std::nullopt);
        start.scan(*raster);
    }
    // Pixels kept from an older picture.
    void scramble_picture() {
        // One draw seeds a xorshift generator, which is much quicker than a draw for each pixel.
        // The picture has 1160 x 740 x 4 = 3433600 bytes, a multiple of 8, so no tail is left
        // unscrambled.
        uint64_t noise = random();
        for (size_t k = 0; k + 8 <= raster->map_bitmap.size(); k += 8) {
            noise ^= noise << 13, noise ^= noise >> 7, noise ^= noise << 17;
            std::memcpy(raster->map_bitmap.data() + k, &noise, 8);
        }
    }
    // And new colours for the groups.
    void scramble() {
        scramble_picture();
        for (int g = world.today.first_group; g <= world.today.last_group; ++g)
            if (Group* group = world.groups[size_t(g)].get())
                group->colour = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    }
    // The zone by the kernel under test and by the plain one.
    void expect_same(Rect zone, bool must_change = true) {
        // The plain kernel's result is kept, the old picture is put back, and the kernel under
        // test paints from the same start. Without the restore, a pixel it failed to write would
        // already hold the right value.
        const std::vector<uint8_t> before = raster->map_bitmap;
        raster->set_kernel(ShadeKernel::plain);
        raster->Multiply(zone, world.countries, world.groups, world.today);
        const std::vector<uint8_t> plain = raster->map_bitmap;
        raster->map_bitmap = before;
        raster->set_kernel(GetParam());
        raster->Multiply(zone, world.countries, world.groups, world.today);
        ASSERT_EQ(raster->map_bitmap, plain)
            << zone.left << "," << zone.top << " - " << zone.right << "," << zone.bottom;
        // Equal pictures prove nothing if neither kernel painted. This check relies on the caller
        // having scrambled the picture, because repainting a finished zone changes nothing.
        if (must_change) {
            ASSERT_NE(plain, before) << "the zone changed nothing";
        }
    }
    // The declaration order counts: services and start are built from world, so world must come
    // first and be destroyed last.
    World world;
    HeadlessServices services{world.rng};
    GameStart start{world};
    std::unique_ptr<MapRaster> raster;
    std::mt19937 random{20661};
};

TEST_P(MapKernelTest, EveryCountrysZoneAndTheWholeMap) {
    scramble();
    expect_same({0, 0, W - 1, H - 1});
    for (int i = world.today.first_country; i <= world.today.last_country; ++i) {
        if (i % 16 == 0) scramble();
        // Fresh noise for each country, since zones can overlap and expect_same demands a visible
        // change. The group colours change only at every sixteenth index.
        scramble_picture();
        if (const Country* c = world.countries[size_t(i)].get()) expect_same(c->zone);
    }
}

// Two pictures side by side, one per kernel: the rows round each zone are
// compared after it, the whole pictures every hundred zones, so that a
// stray write anywhere is caught.
TEST_P(MapKernelTest, RandomZonesOnAndOverTheEdges) {
    scramble();
    // Copied after the scramble, so both rasters start with the same noise and the same relief.
    MapRaster plain = *raster;
    plain.set_kernel(ShadeKernel::plain);
    raster->set_kernel(GetParam());
    // Starts up to 30 pixels off the map and sizes down to -2 give zones that are clipped, wholly
    // outside or inverted.
    std::uniform_real_distribution<float> x(-30, W + 30), y(-30, H + 30), size(-2, 300);
    const size_t row = size_t(W) * 4;
    for (int n = 0; n < 2000; ++n) {
        if (n % 100 == 0) {
            ASSERT_EQ(raster->map_bitmap, plain.map_bitmap) << "before zone " << n;
        }
        const float left = x(random), top = y(random);
        const Rect zone{left, top, left + size(random), top + size(random)};
        raster->Multiply(zone, world.countries, world.groups, world.today);
        plain.Multiply(zone, world.countries, world.groups, world.today);
        // Two spare rows on either side: top 10.6 and bottom 20.2 compare rows 8 to 22. Sizes
        // never fall below -2, so first stays at or before last even for an inverted zone, and
        // clamping makes the range empty when the zone is far below the map.
        const size_t first = size_t(std::clamp(int(zone.top) - 2, 0, H)) * row;
        const size_t last = size_t(std::clamp(int(zone.bottom) + 3, 0, H)) * row;
        ASSERT_TRUE(std::equal(plain.map_bitmap.begin() + ptrdiff_t(first),
                               plain.map_bitmap.begin() + ptrdiff_t(last),
                               raster->map_bitmap.begin() + ptrdiff_t(first)))
            << zone.left << "," << zone.top << " - " << zone.right << "," << zone.bottom;
    }
    // Covers the last hundred zones, which no check inside the loop follows.
    ASSERT_EQ(raster->map_bitmap, plain.map_bitmap);
}

// The plain kernel is absent because it is the reference the others are compared with.
INSTANTIATE_TEST_SUITE_P(Kernels, MapKernelTest,
                         ::testing::Values(ShadeKernel::sse2, ShadeKernel::avx2),
                         [](const auto& info) {
                             return info.param == ShadeKernel::sse2 ? "Sse2" : "Avx2";
                         });

// Small pictures of odd sizes in short runs of every index, with one-pixel
// runs joined to frontiers, sea and countries, under lights of every value:
// each fast kernel draws what the plain one does, whole and in random zones.
TEST(MapKernelSmallPictureTest, ShortRunsOnOddSizesMatchThePlainKernel) {
    TinyWorld tiny;
    tiny.add("A", TinyWorld::hawk);
    tiny.add("B", TinyWorld::dove);
    struct Size {
        int width, height;
    };
    // Widths 7, 8 and 9 lie round the eight four-byte pixels of one AVX2 register, and 1 and 3 are
    // below the four of an SSE2 register, so leftover pixels at the end of a row are exercised.
    for (const Size size : {Size{1, 1}, {3, 2}, {7, 1}, {8, 1}, {9, 3}, {17, 5}, {31, 7}})
        for (const ShadeKernel kernel : {ShadeKernel::sse2, ShadeKernel::avx2}) {
            if (!MapRaster::kernel_available(kernel)) continue;
            SCOPED_TRACE(::testing::Message()
                         << size.width << " x " << size.height << ", kernel " << int(kernel));
            // Seeded by the size alone, 1705 for 17 x 5, so both fast kernels meet the same
            // picture and zones.
            std::mt19937 random(uint32_t(size.width * 100 + size.height));
            const size_t pixels = size_t(size.width) * size_t(size.height);
            std::vector<uint8_t> frontier, bump(pixels);
            while (frontier.size() < pixels) {
                const auto index = uint8_t(random() % 4);
                // About a third of the runs are a single pixel, the others 1 to 20. The insert
                // cuts the last run to the room left, and runs carry on across row ends.
                const size_t length = random() % 3 == 0 ? 1 : 1 + random() % 20;
                frontier.insert(frontier.end(), std::min(length, pixels - frontier.size()), index);
            }
            for (uint8_t& b : bump) b = uint8_t(random());
            MapRaster plain(size.width, size.height, frontier, bump);
            MapRaster fast(size.width, size.height, frontier, bump);
            plain.set_kernel(ShadeKernel::plain);
            fast.set_kernel(kernel);
            const Rect whole{0, 0, float(size.width - 1), float(size.height - 1)};
            plain.Multiply(whole, tiny.world.countries, tiny.world.groups, tiny.world.today);
            fast.Multiply(whole, tiny.world.countries, tiny.world.groups, tiny.world.today);
            ASSERT_EQ(fast.map_bitmap, plain.map_bitmap);
            std::uniform_real_distribution<float> x(-3, float(size.width) + 3),
                y(-3, float(size.height) + 3), extent(-1, 12);
            // Both pictures are complete and equal by now, so a wrong value written inside or
            // outside a zone shows up as a difference.
            for (int n = 0; n < 200; ++n) {
                const float left = x(random), top = y(random);
                const Rect zone{left, top, left + extent(random), top + extent(random)};
                plain.Multiply(zone, tiny.world.countries, tiny.world.groups, tiny.world.today);
                fast.Multiply(zone, tiny.world.countries, tiny.world.groups, tiny.world.today);
                ASSERT_EQ(fast.map_bitmap, plain.map_bitmap) << "zone " << n;
            }
        }
}

// Both fast kernels equal the plain one above, so each other too.
TEST(MapKernelChoiceTest, TheBestKernelIsChosenAndTheOthersCanBeAskedFor) {
    MapRaster raster(4, 4, std::vector<uint8_t>(16, 1), std::vector<uint8_t>(16, 200));
    EXPECT_EQ(raster.kernel(), MapRaster::best_kernel());
    EXPECT_TRUE(MapRaster::kernel_available(ShadeKernel::plain));
    raster.set_kernel(ShadeKernel::plain);
    EXPECT_EQ(raster.kernel(), ShadeKernel::plain);
    // Asking for a kernel the processor lacks is no error: plain, chosen just before, is what
    // remains in use.
    raster.set_kernel(ShadeKernel::avx2);
    EXPECT_EQ(raster.kernel(), MapRaster::kernel_available(ShadeKernel::avx2) ? ShadeKernel::avx2
                                                                              : ShadeKernel::plain);
}

}  // namespace
}  // namespace kestrova
