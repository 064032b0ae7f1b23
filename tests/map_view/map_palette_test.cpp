#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <set>

#include "map/colour_vision.h"
#include "map/group_palette.h"
#include "map/map_raster.h"
#include "map_view/map_view.h"
#include "map_view/minimap.h"
#include "support/desktop_world.h"
#include "world/editing.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;

class MapPaletteTest : public ::testing::Test {
protected:
    MapPaletteTest() {
        view = std::make_unique<MapView>(dw.desktop, *dw.raster);
        view->load_display = false;
        view->resize(800, 600);
        whole();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    ~MapPaletteTest() override { QCoreApplication::sendPostedEvents(); }

    void whole() {
        view->Multiply({0, 0, float(dw.raster->width() - 1), float(dw.raster->height() - 1)});
    }
    // Every pixel of the map picture against the palette's colour of its
    // country's owner under the relief; the number that differ.
    int wrong_pixels(PaletteKind kind, uint8_t me) {
        const World& world = dw.world;
        const QImage& picture = view->picture();
        const auto& frontier = dw.raster->frontier();
        const auto& bump = dw.raster->bump();
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const size_t k = size_t(y) * size_t(picture.width()) + size_t(x);
                const uint8_t index = frontier[k];
                QRgb expected;
                if (index == 0) {
                    expected = qRgb(0, 0, 0);
                } else if (index == 1) {
                    const Colour s = lit({20, 40, 120, 0}, bump[k]);
                    expected = qRgb(s.red, s.green, s.blue);
                } else {
                    const Colour c =
                        lit(shown_colour(world, kind, world.countries[index]->group, me), bump[k]);
                    expected = qRgb(c.red, c.green, c.blue);
                }
                if ((picture.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) ++wrong;
            }
        return wrong;
    }

    DesktopWorld dw;
    std::unique_ptr<MapView> view;
};

// The map, recomputed in each palette, shows every pixel in that palette's
// colour of its owner, shaded by the relief as before; the groups keep the
// colours the rules gave them.
TEST_F(MapPaletteTest, EveryPixelOfTheMapFollowsThePalette) {
    std::vector<Colour> stored;
    for (int g = 0; g <= 9; ++g) stored.push_back(dw.world.groups[size_t(g)]->colour);
    dw.desktop.selection.selected_group = 6;  // nobody leads: seen from the selection
    for (const PaletteKind kind :
         {PaletteKind::safe, PaletteKind::allegiance, PaletteKind::as_designed}) {
        dw.desktop.palette = kind;
        // Any zone will do: a new palette recomputes the whole map.
        view->Multiply({10, 10, 12, 12});
        EXPECT_EQ(wrong_pixels(kind, dw.desktop.palette_viewpoint()), 0) << int(kind);
    }
    for (int g = 0; g <= 9; ++g) EXPECT_EQ(dw.world.groups[size_t(g)]->colour, stored[size_t(g)]);
    // Before the change the picture was not already right by chance.
    dw.desktop.palette = PaletteKind::safe;
    EXPECT_GT(wrong_pixels(PaletteKind::safe, no_index), 100000);
}

// The picture on screen is the map's: a country's pixel on the view, at one
// view pixel per map pixel, is its group's safe colour under the relief.
TEST_F(MapPaletteTest, TheViewAndTheMinimapShowThePalettesColours) {
    view->actual_size();
    view->scroll_to(QPoint(0, 0));
    view->minimap().set_wanted(false);
    const QImage designed_small = (view->minimap().refresh(), view->minimap().small_picture());
    dw.desktop.palette = PaletteKind::safe;
    view->MultiplyAll();
    QCoreApplication::sendPostedEvents();
    whole();
    const auto& frontier = dw.raster->frontier();
    const auto& bump = dw.raster->bump();
    const QImage shot = view->grab().toImage().scaled(view->size());
    std::set<QRgb> seen;
    int checked = 0;
    for (int y = 100; y < 580 && checked < 4000; y += 7)
        for (int x = 100; x < 780; x += 7) {
            const size_t k = size_t(y) * size_t(dw.raster->width()) + size_t(x);
            if (frontier[k] < 2) continue;
            const uint8_t g = dw.world.countries[frontier[k]]->group;
            const Colour c = lit(safe_colours[g], bump[k]);
            const QPointF at = view->view_point(QPointF(x, y));
            ASSERT_EQ(shot.pixel(at.toPoint()) & 0xFFFFFF, qRgb(c.red, c.green, c.blue) & 0xFFFFFF)
                << x << "," << y;
            if (bump[k] == 255) seen.insert(qRgb(c.red, c.green, c.blue));
            ++checked;
        }
    EXPECT_GT(checked, 1000);
    EXPECT_GE(seen.size(), 5u);
    view->minimap().refresh();
    EXPECT_NE(view->minimap().small_picture(), designed_small);
}

// A sharper display picture is shaded in the same palette.
TEST_F(MapPaletteTest, TheDisplayPictureFollowsThePalette) {
    const int w = dw.raster->width(), h = dw.raster->height();
    std::vector<uint8_t> index(size_t(w) * size_t(h) * 4), bump(index.size());
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) {
            const size_t from = size_t(y / 2) * size_t(w) + size_t(x / 2);
            index[size_t(y) * size_t(2 * w) + size_t(x)] = dw.raster->frontier()[from];
            bump[size_t(y) * size_t(2 * w) + size_t(x)] = dw.raster->bump()[from];
        }
    dw.desktop.palette = PaletteKind::safe;
    ASSERT_TRUE(view->set_display_rasters(2 * w, 2 * h, index, bump));
    int checked = 0;
    for (int y = 0; y < 2 * h; y += 13)
        for (int x = 0; x < 2 * w; x += 13) {
            const size_t k = size_t(y) * size_t(2 * w) + size_t(x);
            if (index[k] < 2) continue;
            const Colour c = lit(safe_colours[dw.world.countries[index[k]]->group], bump[k]);
            ASSERT_EQ(QColor(view->display_picture().pixel(x, y)), QColor(c.red, c.green, c.blue))
                << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 1000);
}

// View > Group Patterns marks the countries with their group's letters,
// and more groups than safe colours mark them without being asked.
TEST_F(MapPaletteTest, GroupLettersMarkTheCountriesWhenAskedOrWhenColoursRunOut) {
    EXPECT_FALSE(view->marks_shown());
    EXPECT_TRUE(view->group_marks().empty());
    const QImage before = view->grab().toImage();
    dw.desktop.group_marks = true;
    view->update();
    const auto marks = view->group_marks();
    ASSERT_GT(marks.size(), 20u);
    for (const auto& m : marks) {
        const uint8_t g = dw.world.countries[m.country]->group;
        EXPECT_EQ(m.text.toStdString(), group_mark(dw.world.groups[g]->name));
    }
    const QImage after = view->grab().toImage().scaled(view->size());
    // White letters where there were none.
    const QRect r = marks.front().rect & after.rect();
    int white = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((after.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
    EXPECT_GT(white, 3);
    EXPECT_NE(before.scaled(view->size()), after);

    dw.desktop.group_marks = false;
    dw.desktop.palette = PaletteKind::safe;
    EXPECT_FALSE(view->marks_shown());
    ASSERT_EQ(add_group(dw.world, 2), EditOutcome::done);
    EXPECT_TRUE(view->marks_shown());
    dw.desktop.palette = PaletteKind::allegiance;
    EXPECT_FALSE(view->marks_shown());
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Under the allegiance palette the map follows the side it is seen from:
// a new leader recolours it by the next pulse, though no country changed.
TEST_F(MapPaletteTest, ANewLeaderRecoloursTheAllegianceMapByTheNextPulse) {
    dw.desktop.palette = PaletteKind::allegiance;
    dw.desktop.selection.selected_group = 6;
    whole();
    ASSERT_EQ(wrong_pixels(PaletteKind::allegiance, 6), 0);
    ASSERT_TRUE(dw.desktop.order({Giver::editor(), SetPlayer{3, 1}}).ok());
    ASSERT_EQ(dw.desktop.palette_viewpoint(), 3);
    EXPECT_GT(wrong_pixels(PaletteKind::allegiance, 3), 1000);
    view->Pulse();
    EXPECT_EQ(wrong_pixels(PaletteKind::allegiance, 3), 0);
}

}  // namespace
}  // namespace kestrova
