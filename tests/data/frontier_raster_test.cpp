// Checks the committed map rasters against the default world. The frontier
// raster and the country table belong together: a wrong index mapping, a
// broken export or a shifted projection shows up here before it shows on screen.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1160;
constexpr int kHeight = 740;
// Values 0 and 1 are not countries. The countries run from 2 to 158, so a loop from kFirstCountry
// to kLastCountry visits 157 indices.
constexpr int kFrontier = 0;
constexpr int kSea = 1;
constexpr int kFirstCountry = 2;
constexpr int kLastCountry = 158;

// The raster holds bare numbers, so a constant that disagrees with it still compiles and shows up
// only as a failing case below.
constexpr int kPortugal = 2, kSpain = 3, kFrance = 4, kGermany = 9, kNorway = 12, kRussia = 21,
              kMongolia = 22, kChina = 23, kAfghanistan = 24, kIran = 25, kIrak = 26,
              kSaudiArabia = 27, kEgypt = 29, kSudan = 33, kMorocco = 37, kCongo = 58, kZaire = 59,
              kEthiopia = 61, kIndia = 78, kJapan = 90, kAustralia = 94, kNewGuinea = 96,
              kCanada = 99, kUnitedStates = 100, kFrenchGuiana = 118, kSurinam = 119, kBrazil = 120,
              kArgentina = 125, kChili = 127, kYemen = 129, kSouthYemen = 130, kSerbia = 133,
              kUkraine = 146;

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    // Pixels lie row by row from the top, so (3, 2) in a raster 1160 wide is value 2323. Callers
    // keep x and y inside the raster.
    int at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a raster as the game does: converted to 32 bits, keeping the blue byte.
Raster load(const std::string& path) {
    // Stays 0 x 0 when the file cannot be read; the size check in SetUp then reports it.
    Raster raster;
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return raster;
    raster.width = image.width();
    raster.height = image.height();
    raster.values.reserve(static_cast<std::size_t>(raster.width) * raster.height);
    for (int y = 0; y < raster.height; ++y) {
        // Format_RGB32 stores one QRgb per pixel, which is what makes this cast of the raw line
        // valid. Rows are fetched one at a time because QImage decides where each begins.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < raster.width; ++x)
            raster.values.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
    }
    return raster;
}

struct Country {
    long pixels = 0;
    // An inside-out box, so the first pixel counted sets all four sides. An index without pixels
    // keeps right - left at -1161, which passes the bounding box test; the pixel count test is the
    // one that catches it.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    // Middle of the box, not the centre of mass: columns 10 to 13 give 11.5, however the pixels
    // are spread between them.
    double centerX() const { return (left + right) * 0.5; }
    double centerY() const { return (top + bottom) * 0.5; }
};

// The map's projection: Miller cylindrical, 360 degrees over the width,
// centred on 11 E so that the edges fall in the Bering Strait.
struct Pixel {
    int x;
    int y;
};
// One degree of longitude is 1160 / 360, about 3.22 pixels. Paris, at 2.35 E, is 8.65 degrees west
// of the centre, so x = 580 - 27.87, which is column 552.
Pixel project(double lon, double lat) {
    constexpr double pi = std::numbers::pi;
    const double scale = kWidth / (2 * pi);
    double lambda = lon - 11;
    // Only the western side can leave the range: longitude 180 gives 169, but -180 gives -191 and
    // wraps to 169, the same column.
    if (lambda < -180) lambda += 360;
    const double phi = lat * pi / 180;
    const double x = kWidth / 2.0 + scale * lambda * pi / 180;
    // Subtracted because rows count downwards while latitude grows northwards. The 0.4 keeps the
    // tangent finite at the poles, but latitude 90 still lands near row -55, off the raster.
    const double y = kHeight / 2.0 - scale * 1.25 * std::log(std::tan(pi / 4 + 0.4 * phi));
    // floor, not a bare cast, which would turn -0.5 into 0 and hide a point just off the left or
    // top edge.
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

class MapRasters : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the files are decoded and the pixels counted a single
    // time. The tests share the result and must only read it.
    static void SetUpTestSuite() {
        frontier_ = new Raster(load(KESTROVA_SOURCE_DATA "/qvs/frontier.tif"));
        bump_ = new Raster(load(KESTROVA_SOURCE_DATA "/qvs/bump.tif"));
        countries_ = new std::array<Country, 256>();
        // The bounds come from the raster that was loaded, so a missing file leaves the table
        // empty instead of being read past its end.
        for (int y = 0; y < frontier_->height; ++y) {
            for (int x = 0; x < frontier_->width; ++x) {
                // A raster value is one byte, so it always fits the 256 entries, stray values
                // included.
                Country& c = (*countries_)[frontier_->at(x, y)];
                ++c.pixels;
                c.left = std::min(c.left, x);
                c.top = std::min(c.top, y);
                c.right = std::max(c.right, x);
                c.bottom = std::max(c.bottom, y);
            }
        }
    }
    static void TearDownTestSuite() {
        delete frontier_;
        delete bump_;
        delete countries_;
    }
    // A fatal failure here keeps the test body from running, so the tests may index frontier_ with
    // kWidth and kHeight. The size of bump_ is checked by the one test that uses it.
    void SetUp() override {
        ASSERT_EQ(frontier_->width, kWidth) << "frontier.tif missing or of the wrong size";
        ASSERT_EQ(frontier_->height, kHeight);
    }

    static const Country& country(int index) { return (*countries_)[index]; }

    // True where a pixel of `a` and one of `b` touch, directly or across one
    // frontier pixel.
    static bool shareFrontier(int a, int b) {
        const Raster& r = *frontier_;
        // The outermost rows and columns are never the centre of the 3 x 3 window, which therefore
        // stays inside the raster.
        for (int y = 1; y + 1 < r.height; ++y) {
            for (int x = 1; x + 1 < r.width; ++x) {
                const int v = r.at(x, y);
                // A pixel of b need not be a centre, since direct contact is found from a's side.
                // In a row "a 0 b" the middle pixel sees both; in "a 0 0 b" no pixel does, so a
                // line two pixels thick separates them.
                if (v != kFrontier && v != a) continue;
                bool seesA = v == a;
                bool seesB = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        seesA = seesA || r.at(x + dx, y + dy) == a;
                        seesB = seesB || r.at(x + dx, y + dy) == b;
                    }
                }
                if (seesA && seesB) return true;
            }
        }
        return false;
    }

    static Raster* frontier_;
    static Raster* bump_;
    static std::array<Country, 256>* countries_;
};
Raster* MapRasters::frontier_ = nullptr;
Raster* MapRasters::bump_ = nullptr;
std::array<Country, 256>* MapRasters::countries_ = nullptr;

TEST_F(MapRasters, FrontierHoldsOnlyFrontierSeaAndCountryIndices) {
    // From 159 to 255 the table must be empty; a shifted export would put pixels there.
    for (int v = kLastCountry + 1; v < 256; ++v)
        EXPECT_EQ(country(v).pixels, 0) << "stray value " << v;
    EXPECT_GT(country(kFrontier).pixels, 0) << "no frontier lines";
    // Most of the Earth is sea; Antarctica is drawn as sea too.
    EXPECT_GT(country(kSea).pixels, kWidth * kHeight / 2);
}

TEST_F(MapRasters, EveryCountryIsThereAndClickable) {
    // Nine pixels is the area of a 3 x 3 block, the least that counts as something to click on.
    for (int i = kFirstCountry; i <= kLastCountry; ++i)
        EXPECT_GE(country(i).pixels, 9) << "country " << i;
}

TEST_F(MapRasters, RussiaIsTheLargestCountry) {
    for (int i = kFirstCountry; i <= kLastCountry; ++i) {
        // Russia is skipped because the comparison is strict and would fail against itself.
        if (i != kRussia) {
            EXPECT_GT(country(kRussia).pixels, country(i).pixels) << "country " << i;
        }
    }
}

// The game places a country at the middle of its bounding box, so an island
// across the map (the Aleutians past the edge, Hawaii, the Falklands) would
// send its troops to the wrong continent.
TEST_F(MapRasters, NoBoundingBoxSpansHalfTheWorld) {
    for (int i = kFirstCountry; i <= kLastCountry; ++i) {
        // The limits are 580 columns and 370 rows. A country with land at both edges of the map
        // would span nearly 1160.
        EXPECT_LT(country(i).right - country(i).left, kWidth / 2) << "country " << i;
        EXPECT_LT(country(i).bottom - country(i).top, kHeight / 2) << "country " << i;
    }
}

TEST_F(MapRasters, NeighboursShareAFrontierAndOthersDoNot) {
    struct Case {
        int a;
        int b;
        bool neighbours;
    };
    // A true pair ends the search at the first contact, while a false pair has to go through the
    // whole raster without finding one.
    const Case cases[] = {
        {kFrance, kSpain, true},         {kCanada, kUnitedStates, true},
        {kCongo, kZaire, true},          {kYemen, kSouthYemen, true},
        {kFrenchGuiana, kSurinam, true}, {kFrenchGuiana, kBrazil, true},
        {kChili, kArgentina, true},      {kRussia, kUkraine, true},
        {kPortugal, kFrance, false},     {kSpain, kGermany, false},
        {kFrance, kFrenchGuiana, false}, {kCongo, kEthiopia, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shareFrontier(c.a, c.b), c.neighbours) << c.a << " and " << c.b;
}

TEST_F(MapRasters, CountriesLieWhereTheyAreOnEarth) {
    enum class Side { West, North, East, South };
    struct Case {
        int a;
        Side side;
        int b;
    };
    // Read a row as "a lies on this side of b". Only the middles of the bounding boxes are
    // compared, so the countries may overlap.
    const Case cases[] = {
        {kChili, Side::West, kArgentina},  {kCanada, Side::North, kUnitedStates},
        {kJapan, Side::East, kChina},      {kCongo, Side::West, kZaire},
        {kSouthYemen, Side::East, kYemen}, {kPortugal, Side::West, kSpain},
        {kNorway, Side::North, kGermany},  {kMongolia, Side::North, kChina},
        {kEgypt, Side::North, kSudan},     {kNewGuinea, Side::North, kAustralia},
        {kIran, Side::East, kIrak},        {kIndia, Side::South, kChina},
    };
    for (const Case& c : cases) {
        const Country& a = country(c.a);
        const Country& b = country(c.b);
        switch (c.side) {
            case Side::West:
                EXPECT_LT(a.centerX(), b.centerX()) << c.a << " west of " << c.b;
                break;
            case Side::East:
                EXPECT_GT(a.centerX(), b.centerX()) << c.a << " east of " << c.b;
                break;
            case Side::North:
                // Rows count downwards, so further north means a smaller y.
                EXPECT_LT(a.centerY(), b.centerY()) << c.a << " north of " << c.b;
                break;
            case Side::South:
                EXPECT_GT(a.centerY(), b.centerY()) << c.a << " south of " << c.b;
                break;
        }
    }
    // The pairs above compare countries only with each other and could survive a shift of the
    // whole map. This pins one country to the right and lower halves.
    EXPECT_GT(country(kAustralia).centerX(), kWidth / 2.0);
    EXPECT_GT(country(kAustralia).centerY(), kHeight / 2.0);
}

// Places well inside their country: a wrong projection, rotation or index
// moves them onto a neighbour, the sea or a frontier.
TEST_F(MapRasters, PlacesFallInTheirCountry) {
    struct Case {
        const char* place;
        double lon;
        double lat;
        int country;
    };
    const Case cases[] = {
        {"Paris", 2.35, 48.86, kFrance},
        {"Madrid", -3.70, 40.42, kSpain},
        {"Moscow", 37.62, 55.75, kRussia},
        {"Simferopol (Crimea)", 34.10, 44.95, kUkraine},
        {"Beijing", 116.40, 39.90, kChina},
        {"Kabul", 69.17, 34.53, kAfghanistan},
        {"Riyadh", 46.72, 24.69, kSaudiArabia},
        {"Sanaa", 44.21, 15.35, kYemen},
        {"Mukalla", 49.12, 14.60, kSouthYemen},
        {"Pointe-Noire", 11.95, -4.70, kCongo},
        {"Lubumbashi", 27.48, -11.66, kZaire},
        {"Asmara (Eritrea)", 38.93, 15.33, kEthiopia},
        {"Juba (South Sudan)", 31.58, 4.85, kSudan},
        {"Smara (Western Sahara)", -11.67, 26.74, kMorocco},
        {"Pristina (Kosovo)", 21.17, 42.67, kSerbia},
        {"New Delhi", 77.21, 28.61, kIndia},
        {"Denver", -104.99, 39.74, kUnitedStates},
        {"Fairbanks", -147.72, 64.84, kUnitedStates},
        {"Edmonton", -113.49, 53.55, kCanada},
        {"Saul (French Guiana)", -53.20, 3.62, kFrenchGuiana},
        {"Brasilia", -47.88, -15.79, kBrazil},
        {"Cordoba", -64.18, -31.42, kArgentina},
        {"Alice Springs", 133.88, -23.70, kAustralia},
        {"Honolulu, too far from the United States", -157.86, 21.31, kSea},
    };
    for (const Case& c : cases) {
        const Pixel p = project(c.lon, c.lat);
        // Must come before the lookup, because at() needs a pixel inside the raster.
        ASSERT_TRUE(p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight) << c.place;
        EXPECT_EQ(frontier_->at(p.x, p.y), c.country)
            << c.place << " at pixel " << p.x << ", " << p.y;
    }
}

TEST_F(MapRasters, ReliefKeepsTheSeaBlueAndShowsTheMountains) {
    ASSERT_EQ(bump_->width, kWidth) << "bump.tif missing or of the wrong size";
    ASSERT_EQ(bump_->height, kHeight);
    double seaSum = 0;
    long seaCount = 0;
    std::vector<int> land;
    // Both rasters have the same size by now, so index i is the same pixel in each. Frontier
    // pixels count neither as sea nor as land.
    for (std::size_t i = 0; i < bump_->values.size(); ++i) {
        const int v = bump_->values[i];
        if (frontier_->values[i] == kSea) {
            seaSum += v;
            ++seaCount;
        } else if (frontier_->values[i] != kFrontier) {
            land.push_back(v);
        }
    }
    // With no sea pixel at all this is 0 / 0, and the comparison with NaN fails as it should.
    EXPECT_GT(seaSum / seaCount, 150.0) << "the sea would turn nearly black";
    std::sort(land.begin(), land.end());
    // The middle value of the sorted list, so a few dark mountains barely move it as they would a
    // mean.
    const int median = land[land.size() / 2];
    EXPECT_GE(median, 225) << "flat land should keep nearly its full colour";
    EXPECT_LE(median, 250);

    // Spread of the relief over a box of degrees: high in the Himalaya,
    // low over the Amazon plain.
    const auto spread = [&](double west, double south, double east, double north) {
        // The north-west corner is the top left pixel and the south-east one the bottom right,
        // both included. A box must not cross the map's edge, or a.x would exceed b.x and the loop
        // would visit nothing.
        const Pixel a = project(west, north);
        const Pixel b = project(east, south);
        double sum = 0, sum2 = 0;
        long n = 0;
        for (int y = a.y; y <= b.y; ++y) {
            for (int x = a.x; x <= b.x; ++x) {
                const double v = bump_->at(x, y);
                sum += v;
                sum2 += v * v;
                ++n;
            }
        }
        const double mean = sum / n;
        // Standard deviation as the mean of the squares less the square of the mean: values 10 and
        // 20 give 250 - 225 = 25, so a spread of 5.
        return std::sqrt(sum2 / n - mean * mean);
    };
    const double himalaya = spread(78, 27, 92, 32);
    const double andes = spread(-72, -20, -66, -14);
    const double amazon = spread(-65, -8, -55, -2);
    EXPECT_GT(himalaya, 3 * amazon);
    EXPECT_GT(andes, 3 * amazon);
    // The ratios alone would also pass on a nearly flat relief, such as 0.4 against 0.1, so the
    // height is checked in absolute terms too.
    EXPECT_GT(himalaya, 10.0);
}

}  // namespace
