#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "map_view/map_view.h"
#include "platform/saved_games.h"
#include "support/desktop_world.h"
#include "support/desktop_start.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::settle;

// The game from start-up, its clock held, the map zoomed in before the player
// chooses, so that where the view stands shows.
class StartViewTest : public ::testing::Test {
protected:
    StartViewTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
        zoom_to_corner();
    }
    ~StartViewTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    MapView& map() { return game.main_window->map_view(); }
    void zoom_to_corner() {
        map().zoom_about(QPointF(map().width(), map().height()) / 2, 4 / map().scale());
        map().scroll_to(QPoint(0, 0));
    }
    // Picks the group of the k-th flag and starts.
    void start_as(int k) { testing::start_as_flag(game, k); }
    // The player's largest country, whose box centre the view should show
    // in its middle; checked to lie away from the map's edges and from the
    // corner the view was left at.
    QPointF expected_centre() {
        const uint8_t group = game.desktop.selection.selected_group;
        EXPECT_EQ(game.world.groups[group]->player, 1);
        const auto id = most_populous_country(game.world, group);
        EXPECT_TRUE(id.has_value());
        if (!id) return {};
        const Rect& z = game.world.countries[*id]->zone;
        const QPointF centre((z.left + z.right + 1) / 2, (z.top + z.bottom + 1) / 2);
        const QRectF shown = map().shown_map_rect();
        EXPECT_GT(centre.x(), shown.width() / 2);
        EXPECT_LT(centre.x(), 1160 - shown.width() / 2);
        EXPECT_GT(centre.y(), shown.height() / 2);
        EXPECT_LT(centre.y(), 740 - shown.height() / 2);
        return centre;
    }
    QPointF view_centre() { return map().map_point(QPointF(map().width(), map().height()) / 2); }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_F(StartViewTest, TheChoiceCentresOnThePlayersMostPopulousCountry) {
    ASSERT_GT(map().scale(), 3.9);
    const QPointF corner = view_centre();
    start_as(1);
    const QPointF want = expected_centre();
    EXPECT_GT(std::hypot(want.x() - corner.x(), want.y() - corner.y()), 50);
    EXPECT_NEAR(view_centre().x(), want.x(), 0.5);
    EXPECT_NEAR(view_centre().y(), want.y(), 0.5);
}

TEST_F(StartViewTest, LoadingAPlayedGameCentresOnThePlayersMostPopulousCountry) {
    start_as(3);
    const QString file = saved_games_folder() + "/played.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    zoom_to_corner();
    const QPointF corner = view_centre();
    ASSERT_TRUE(game.load_from(file.toStdString()));
    settle();
    const QPointF want = expected_centre();
    EXPECT_GT(std::hypot(want.x() - corner.x(), want.y() - corner.y()), 50);
    EXPECT_NEAR(view_centre().x(), want.x(), 0.5);
    EXPECT_NEAR(view_centre().y(), want.y(), 0.5);
}

}  // namespace
}  // namespace kestrova
