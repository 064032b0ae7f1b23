#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "map/map_viewport.h"

namespace kestrova {
namespace {

using Point = MapViewport::Point;

void expect_near(Point a, Point b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, 1e-9) << what << " (y)";
}

struct FitCase {
    const char* name;
    double view_w, view_h;
    double scale, min_scale;
    Point map_origin_on_screen;  // where map point (0, 0) is drawn
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewportFitTest : public ::testing::TestWithParam<FitCase> {};

// The game's map is 1160 x 740: the world fits with its aspect kept, the
// margin split evenly, and zooming out stops at the smaller of fit and 1:1.
TEST_P(ViewportFitTest, FitsTheWholeMapCentred) {
    const FitCase& c = GetParam();
    MapViewport v(1160, 740, c.view_w, c.view_h);
    EXPECT_DOUBLE_EQ(v.scale(), c.scale);
    EXPECT_DOUBLE_EQ(v.min_scale(), c.min_scale);
    expect_near(v.to_view({0, 0}), c.map_origin_on_screen, "map corner");
    // The far corner is symmetric to the near one.
    const Point far = v.to_view({1160, 740});
    EXPECT_NEAR(far.x, c.view_w - c.map_origin_on_screen.x, 1e-9);
    EXPECT_NEAR(far.y, c.view_h - c.map_origin_on_screen.y, 1e-9);
    v.zoom_by(1e-6);
    EXPECT_DOUBLE_EQ(v.scale(), c.min_scale);
    v.zoom_by(1e6);
    EXPECT_DOUBLE_EQ(v.scale(), MapViewport::max_scale);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewportFitTest,
    ::testing::Values(
        // Wider than the map's aspect: bands left and right.
        FitCase{"wide", 1480, 740, 1.0, 1.0, {160, 0}},
        // Taller than the map's aspect: bands above and below, above 1:1.
        FitCase{
            "player_screen", 1406, 1000, 1406.0 / 1160, 1.0, {0, (1000 - 740 * 1406.0 / 1160) / 2}},
        // Wider, and height-bound.
        FitCase{"low", 1406, 800, 800.0 / 740, 1.0, {(1406 - 1160 * 800.0 / 740) / 2, 0}},
        // Smaller than the map: fit is below 1:1 and is the floor.
        FitCase{"small", 580, 600, 0.5, 0.5, {0, (600 - 370) / 2.0}},
        FitCase{"tiny", 116, 74, 0.1, 0.1, {0, 0}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(MapViewportTest, ZoomKeepsThePointUnderThePointer) {
    MapViewport v(1160, 740, 800, 600);
    const Point pointers[] = {{400, 300}, {10, 590}, {799, 1}, {123.5, 456.25}};
    // Scales at which the anchored map still covers the view.
    const double scales[] = {2.0, 2.5, 4.0, 8.0, 3.0};
    for (const Point& pointer : pointers)
        for (double s : scales) {
            v.set_scale(4.0);
            v.centre_on({580, 370});
            const Point under = v.to_map(pointer);
            v.zoom_about(pointer, s);
            expect_near(v.to_map(pointer), under, "zoom to " + std::to_string(s));
        }
}

TEST(MapViewportTest, ZoomingOutNearAnEdgeKeepsTheEdgeInPlace) {
    // Anchoring the pointer would pull sea into view past the map's left
    // edge: the bounds win and the edge stays at the view's edge.
    MapViewport v(1160, 740, 800, 600);
    v.set_scale(8.0);
    v.centre_on({60, 370});
    v.zoom_about({100, 300}, 1.0);
    EXPECT_DOUBLE_EQ(v.scale(), 1.0);
    EXPECT_DOUBLE_EQ(v.to_view({0, 0}).x, 0.0);
}

TEST(MapViewportTest, ConversionsAreInverse) {
    MapViewport v(1160, 740, 1024, 700);
    v.zoom_about({300, 200}, 3.7);
    for (const Point& p : {Point{0, 0}, Point{1159.5, 739.5}, Point{580.25, 12}}) {
        expect_near(v.to_map(v.to_view(p)), p, "round trip");
    }
}

TEST(MapViewportTest, PanningStopsAtTheMapsEdges) {
    MapViewport v(1160, 740, 800, 600);
    v.set_scale(2.0);  // 400 x 300 map pixels shown
    v.pan(1e6, 1e6);   // dragging the picture right and down: towards the top-left
    expect_near(v.origin(), {0, 0}, "top-left edge");
    v.pan(-1e6, -1e6);
    expect_near(v.origin(), {760, 440}, "bottom-right edge");
    v.pan(20, -10);  // 10 map pixels left, 5 down: stuck at the bottom
    expect_near(v.origin(), {750, 440}, "back along one axis");
}

TEST(MapViewportTest, AMapSmallerThanTheViewStaysCentred) {
    // A view larger than the map at 1:1: zoomed out to 1:1 the map floats in
    // the middle, and panning cannot move it.
    MapViewport v(1160, 740, 2000, 1500);
    EXPECT_DOUBLE_EQ(v.scale(), 2000.0 / 1160);
    v.set_scale(1.0);
    expect_near(v.to_view({0, 0}), {420, 380}, "centred at 1:1");
    v.pan(50, 50);
    expect_near(v.to_view({0, 0}), {420, 380}, "pan changes nothing");
    v.set_scale(0.2);  // below 1:1 and fit: refused
    EXPECT_DOUBLE_EQ(v.scale(), 1.0);
}

TEST(MapViewportTest, ResizingKeepsTheCentreOrTheFit) {
    MapViewport v(1160, 740, 800, 600);
    v.resize(1600, 1000);
    EXPECT_TRUE(v.fitted());
    EXPECT_DOUBLE_EQ(v.scale(), v.fit_scale());

    v.set_scale(4.0);
    v.centre_on({300, 200});
    EXPECT_FALSE(v.fitted());
    v.resize(1000, 800);
    expect_near(v.to_map({500, 400}), {300, 200}, "centre kept");
    EXPECT_DOUBLE_EQ(v.scale(), 4.0);

    v.fit();
    EXPECT_TRUE(v.fitted());
    v.resize(400, 400);
    EXPECT_DOUBLE_EQ(v.scale(), 400.0 / 1160);
}

TEST(MapViewportTest, CentringNearAnEdgeStopsAtIt) {
    MapViewport v(1160, 740, 800, 600);
    v.set_scale(8.0);  // 100 x 75 map pixels shown
    v.centre_on({5, 735});
    expect_near(v.origin(), {0, 665}, "bottom-left corner");
    v.centre_on({580, 370});
    expect_near(v.origin(), {530, 332.5}, "middle");
}

struct OriginCase {
    const char* name;
    double view_w, view_h, scale;
    Point asked, origin;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewportOriginTest : public ::testing::TestWithParam<OriginCase> {};

// A scroll to a corner lands inside the bounds; where the map is narrower
// than the view it stays centred whatever is asked.
TEST_P(ViewportOriginTest, SetOriginKeepsTheBounds) {
    const OriginCase& c = GetParam();
    MapViewport v(1160, 740, c.view_w, c.view_h);
    v.set_scale(c.scale);
    v.set_origin(c.asked);
    expect_near(v.origin(), c.origin, c.name);
    EXPECT_DOUBLE_EQ(v.scale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewportOriginTest,
    ::testing::Values(OriginCase{"inside", 800, 600, 1, {30, 20}, {30, 20}},
                      OriginCase{"past the far corner", 800, 600, 1, {1e6, 1e6}, {360, 140}},
                      OriginCase{"before the near corner", 800, 600, 2, {-5, -9}, {0, 0}},
                      OriginCase{"zoomed far corner", 800, 600, 4, {1e6, 1e6}, {960, 590}},
                      OriginCase{"wider view", 1300, 600, 1, {50, 50}, {-70, 50}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

struct ShowBoxCase {
    const char* name;
    Point origin_before;
    Point low, high;
    Point origin;
};

void PrintTo(const ShowBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewportShowBoxTest : public ::testing::TestWithParam<ShowBoxCase> {};

// At four view pixels per map pixel an 800 x 600 view shows 200 x 150 map
// pixels; a margin of 8 view pixels is 2 map pixels.
TEST_P(ViewportShowBoxTest, MovesOnlyAsFarAsTheBoxNeeds) {
    const ShowBoxCase& c = GetParam();
    MapViewport v(1160, 740, 800, 600);
    v.set_scale(4);
    v.set_origin(c.origin_before);
    ASSERT_NEAR(v.origin().x, c.origin_before.x, 1e-9);
    v.show_box(c.low, c.high, 8);
    expect_near(v.origin(), c.origin, c.name);
    EXPECT_DOUBLE_EQ(v.scale(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewportShowBoxTest,
    ::testing::Values(
        ShowBoxCase{"inside stays", {100, 100}, {150, 150}, {200, 200}, {100, 100}},
        ShowBoxCase{"inside but at the edge stays", {100, 100}, {100, 100}, {300, 250}, {100, 100}},
        ShowBoxCase{"right of the view", {100, 100}, {320, 150}, {340, 170}, {142, 100}},
        ShowBoxCase{"above and left", {500, 300}, {400, 200}, {420, 210}, {398, 198}},
        ShowBoxCase{"partly out below", {100, 100}, {150, 240}, {160, 260}, {100, 112}},
        ShowBoxCase{"the margin shrinks to fit", {100, 100}, {400, 100}, {598, 120}, {399, 100}},
        ShowBoxCase{"too wide is centred", {0, 100}, {300, 100}, {600, 120}, {350, 100}},
        ShowBoxCase{
            "too wide but filling the view stays", {100, 100}, {0, 100}, {500, 120}, {100, 100}},
        ShowBoxCase{"at the map's corner as far as the bounds allow",
                    {0, 0},
                    {1150, 700},
                    {1159, 739},
                    {960, 590}},
        ShowBoxCase{"an empty box moves nothing", {100, 100}, {1159, 739}, {0, 0}, {100, 100}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '\'') ch = '_';
        return name;
    });

}  // namespace
}  // namespace kestrova
