#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

// The pictures are kept next to the test programs for people to look at,
// wherever the tests are run from.
void keep(const QImage& picture, const char* name) {
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/" + name, "PNG")) << name;
}

QColor shaded(Colour c, uint8_t bump) {
    return QColor(int(divide_by_255(c.red * bump)), int(divide_by_255(c.green * bump)),
                  int(divide_by_255(c.blue * bump)));
}

TEST(ScreenshotTest, AfterStartUpTheMapShowsTheGroupsAndTheSelection) {
    testing::AlertRecorder alerts;
    DesktopGame game;
    ASSERT_TRUE(game.start());
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    ASSERT_TRUE(game.choose_window);
    keep(game.choose_window->grab().toImage(), "start_dialog.png");
    EXPECT_EQ(date_text(game.world.today), "January 1, 2066");

    // Choose the first group and start, as a player would.
    auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
    auto* start = game.choose_window->findChild<QPushButton*>("start_button");
    ASSERT_TRUE(flags && start);
    QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 30));
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(game.world.today.playing, 1);
    MapView& map = game.main_window->map_view();
    // The map starts fitted; at 1:1 (the 1 key) each view pixel is a map pixel.
    EXPECT_LT(map.scale(), 1.0);
    map.actual_size();
    // Bring the selected country into view, as a player would scroll to it.
    const Country& selected = *game.world.countries[game.desktop.selection.selected_country];
    map.scroll_to(QPoint(int(selected.zone.left) - 40, int(selected.zone.top) - 40));
    map.Pulse();
    QApplication::processEvents();

    const QImage window = game.main_window->grab().toImage();
    keep(window, "main_window.png");
    const QImage shown = map.grab().toImage();
    ASSERT_FALSE(shown.isNull());
    const QPoint offset = map.scroll_offset();

    // Every country whose centre pixel is its own and in view shows its
    // group's colour under the relief there.
    const MapRaster& raster = *game.raster;
    int checked = 0;
    for (int i = 2; i <= 158; ++i) {
        const Country& c = *game.world.countries[size_t(i)];
        const int x = int(c.center_x), y = int(c.center_y);
        const QPoint at = QPoint(x, y) - offset;
        if (!shown.rect().adjusted(0, 0, -10, -10).contains(at)) continue;
        const size_t pixel = size_t(y) * 1160 + size_t(x);
        if (raster.frontier()[pixel] != i) continue;
        // Markers and outlines are drawn over some centres: skip those.
        if (c.attacker[0] ||
            c.zone == game.world.countries[game.desktop.selection.selected_country]->zone)
            continue;
        EXPECT_EQ(shown.pixelColor(at),
                  shaded(game.world.groups[c.group]->colour, raster.bump()[pixel]))
            << c.name;
        ++checked;
    }
    EXPECT_GT(checked, 20);

    // The yellow outline runs along the selected country's bounds.
    const QRect zone = QRect(QPoint(int(selected.zone.left), int(selected.zone.top)),
                             QPoint(int(selected.zone.right), int(selected.zone.bottom)))
                           .translated(-offset);
    int yellow = 0, edge = 0;
    for (int x = zone.left(); x <= zone.right(); ++x)
        for (const int y : {zone.top(), zone.bottom()}) {
            if (!shown.rect().contains(x, y)) continue;
            ++edge;
            yellow += shown.pixelColor(x, y) == QColor(255, 255, 0);
        }
    ASSERT_GT(edge, 0) << "the selected country is out of view";
    EXPECT_GT(yellow, edge * 9 / 10);
}

}  // namespace
}  // namespace kestrova
