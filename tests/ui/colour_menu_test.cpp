/*
 * Starts the whole game twice over one temporary data folder and follows a palette change through
 * everything that draws group colours. The first run picks palettes in the View menu and compares
 * pixels and pens of the map, the start dialog, the power bar and the charts with the colours
 * expected. The groups' own colours are copied beforehand and must come out unchanged, since a
 * palette alters only what is shown. The second run must open with the palette and group marks
 * chosen last, so the first game has to be closed before it starts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "map/colour_vision.h"
#include "map/group_palette.h"
#include "map/map_raster.h"
#include "map_view/map_view.h"
#include "platform/settings.h"
#include "support/window_test.h"
#include "ui/colour_menu.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "ui/statistics_window.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::settle;

// The game as a player starts it, the clock held; the start dialog left open.
class ColourMenuTest : public ::testing::Test {
protected:
    // Has to be set before a game is made, so that its data goes to the temporary folder and not
    // to the user's own. Both runs of a test share the folder, which is what lets the second find
    // the first one's choices.
    ColourMenuTest() { qputenv("XDG_DATA_HOME", home.path().toLocal8Bit()); }
    ~ColourMenuTest() override {
        // The variable belongs to the whole process, so it is removed for the tests that follow.
        // The folder itself is a member and is deleted after this body has run.
        Settings::forget_all();
        qunsetenv("XDG_DATA_HOME");
    }
    std::unique_ptr<DesktopGame> run() {
        auto game = std::make_unique<DesktopGame>();
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(game->start());
        game->clock.stop();
        settle();
        return game;
    }
    // Looks up by object name, not by label, and searches the menu's children at any depth. Gives
    // null when there is no such item.
    static QAction* view_item(MainWindow& window, const char* name) {
        for (QAction* a : window.menuBar()->actions())
            if (a->menu() && a->text() == "View")
                for (QAction* item : a->menu()->findChildren<QAction*>())
                    if (item->objectName() == name) return item;
        return nullptr;
    }
    // The map picture's pixel of a country well inside, under its relief.
    static void expect_map_in(DesktopGame& game, PaletteKind kind) {
        const MapRaster& raster = *game.desktop.raster;
        const QImage& picture = game.main_window->map_view().picture();
        const uint8_t me = game.desktop.palette_viewpoint();
        int checked = 0;
        // Samples every 997th pixel instead of the whole map. The index is split into column and
        // row below: with a width of 1160, k = 1994 gives x = 834, y = 1.
        for (size_t k = 0; k < raster.frontier().size(); k += 997) {
            const uint8_t index = raster.frontier()[k];
            // Values below 2 are not looked up as countries, so such samples are passed over and
            // not counted.
            if (index < 2) continue;
            const uint8_t g = game.world.countries[index]->group;
            // The palette's colour comes first and the relief at this pixel is applied to it.
            // Comparing with the plain colour would fail wherever the relief changes it.
            const Colour c = lit(shown_colour(game.world, kind, g, me), raster.bump()[k]);
            const int x = int(k % size_t(raster.width())), y = int(k / size_t(raster.width()));
            ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, qRgb(c.red, c.green, c.blue) & 0xFFFFFF)
                << int(kind) << " at " << x << "," << y;
            ++checked;
        }
        // Guards against a loop that passes because it skipped nearly every sample.
        EXPECT_GT(checked, 150);
    }

    QTemporaryDir home;
};

TEST_F(ColourMenuTest, EachPaletteRecoloursTheMapPanelChartsAndStartDialogAndIsRemembered) {
    {
        // The inner block destroys this game before the second run starts, so what that run shows
        // must come from the stored settings.
        auto game = run();
        MainWindow& window = *game->main_window;
        ASSERT_TRUE(game->choose_window);
        QAction* designed = view_item(window, "colours_as_designed");
        QAction* safe = view_item(window, "colours_safe");
        QAction* allegiance = view_item(window, "colours_allegiance");
        QAction* marks = view_item(window, "group_patterns_item");
        ASSERT_TRUE(designed && safe && allegiance && marks);
        EXPECT_EQ(safe->text(), "Colour-Blind Safe");
        EXPECT_TRUE(designed->isChecked());
        EXPECT_EQ(game->desktop.palette, PaletteKind::as_designed);
        expect_map_in(*game, PaletteKind::as_designed);

        // The start dialog: a flag picked shows the group's countries lit.
        auto* flags = game->choose_window->findChild<QWidget*>("flag_view");
        QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));
        settle();
        // Read after the click, since the dialog decides which group lies at that point. It is
        // used again for the allegiance check further down.
        const uint8_t chosen = game->desktop.selection.selected_group;
        // True as soon as one pixel has exactly this colour. The label is looked up on each call,
        // so it is the current picture that gets searched.
        const auto lit_in = [&](Colour c) {
            const QImage shown =
                game->choose_window->findChild<QLabel*>("details_map")->pixmap().toImage();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if ((shown.pixel(x, y) & 0xFFFFFF) == (qRgb(c.red, c.green, c.blue) & 0xFFFFFF))
                        return true;
            return false;
        };
        EXPECT_TRUE(lit_in(game->world.groups[chosen]->colour));
        QTest::mouseClick(game->choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();

        // The charts are opened before the palette changes, so the test covers recolouring a
        // window that is already there.
        window.statistics_item().trigger();
        settle();
        // Copies of the colours, not references, so that the comparison after the palette changes
        // can still notice a change.
        const std::vector<Colour> stored = [&] {
            std::vector<Colour> v;
            for (int g = 0; g <= 9; ++g) v.push_back(game->world.groups[size_t(g)]->colour);
            return v;
        }();

        safe->trigger();
        settle();
        EXPECT_EQ(game->desktop.palette, PaletteKind::safe);
        EXPECT_TRUE(safe->isChecked());
        EXPECT_FALSE(designed->isChecked());
        expect_map_in(*game, PaletteKind::safe);
        // The power bar, part by part.
        InfoView& panel = window.info_view();
        // A grab on a high-density screen has more pixels than the panel has units. Scaling it
        // back lets the parts' rectangles be used as pixel positions.
        const QImage bar = panel.grab().toImage().scaled(panel.size());
        for (const auto& part : panel.power_bar_parts()) {
            // The centre of so narrow a part may lie on its edge, where the colour is not sure to
            // be the part's own.
            if (part.rect.width() < 3) continue;
            EXPECT_EQ(bar.pixel(part.rect.center()) & 0xFFFFFF,
                      QColor(game->desktop.group_qcolour(part.group)).rgb() & 0xFFFFFF);
            EXPECT_EQ(game->desktop.group_colour(part.group), safe_colours[part.group]);
        }
        // The charts' lines.
        StatisticsWindow* charts = window.statistics_window();
        ASSERT_TRUE(charts);
        // The two lists run in parallel: entry i of the groups names the group that line i draws.
        for (size_t i = 0; i < charts->series_groups().size(); ++i) {
            const GroupRef g = charts->series_groups()[i];
            if (g > 9) continue;
            const Colour c = safe_colours[g];
            EXPECT_EQ(charts->series()[i]->pen().color(),
                      line_colour(QColor(c.red, c.green, c.blue)))
                << g;
        }

        allegiance->trigger();
        settle();
        expect_map_in(*game, PaletteKind::allegiance);
        EXPECT_EQ(game->desktop.group_colour(chosen), own_colour);
        marks->trigger();
        settle();
        EXPECT_TRUE(game->desktop.group_marks);
        EXPECT_FALSE(window.map_view().group_marks().empty());
        // What the rules hold never changed.
        for (int g = 0; g <= 9; ++g)
            EXPECT_EQ(game->world.groups[size_t(g)]->colour, stored[size_t(g)]);
        // Ends on a palette that is neither the starting one nor the one just shown, so the next
        // run can match only if the last choice was kept.
        safe->trigger();
        settle();
        game->close_windows();
    }
    // The next run starts in the palette chosen last, the start dialog too.
    EXPECT_EQ(Settings().palette(), PaletteKind::safe);
    auto game = run();
    EXPECT_EQ(game->desktop.palette, PaletteKind::safe);
    EXPECT_TRUE(game->desktop.group_marks);
    EXPECT_TRUE(view_item(*game->main_window, "colours_safe")->isChecked());
    EXPECT_TRUE(view_item(*game->main_window, "group_patterns_item")->isChecked());
    expect_map_in(*game, PaletteKind::safe);
    ASSERT_TRUE(game->choose_window);
    QTest::mouseClick(game->choose_window->findChild<QWidget*>("flag_view"), Qt::LeftButton, {},
                      QPoint(60, 85));
    settle();
    const QImage shown = game->choose_window->findChild<QLabel*>("details_map")->pixmap().toImage();
    // The dialog's small map is compared with the plain palette colour, without the relief that
    // the main map's pixels carry.
    const Colour c = safe_colours[game->desktop.selection.selected_group];
    bool found = false;
    for (int y = 0; y < shown.height() && !found; ++y)
        for (int x = 0; x < shown.width() && !found; ++x)
            found = (shown.pixel(x, y) & 0xFFFFFF) == (qRgb(c.red, c.green, c.blue) & 0xFFFFFF);
    EXPECT_TRUE(found);
    game->close_windows();
}

}  // namespace
}  // namespace kestrova
