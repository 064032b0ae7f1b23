/*
 * Checks that the main window's status line says what the pointer is on, and that the log below
 * the map keeps its height. Most tests set up countries or groups in a full desktop world, send
 * mouse or key events to the map or the info panel, and compare the line with the text built from
 * a fresh country report. To point at a country they first search the raster for a pixel well
 * inside it, so rounding between map and view cannot land on a neighbour. The remaining tests
 * cover the tooltip option, the splitter, and putting another widget in the log's place.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <cmath>
#include <map>

#include "map/country_report.h"
#include "map/map_raster.h"
#include "map_view/country_status.h"
#include "map_view/map_view.h"
#include "platform/settings.h"
#include "simulation/running.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/info_view.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;
using testing::settle;

// The window is built from the game's desktop and raster, so game must stay declared before
// window: it is then constructed first and destroyed last.
class StatusLineTest : public ::testing::Test {
protected:
    StatusLineTest() {
        game.desktop.services.set_window(WindowId::main_window, &window);
        window.resize(1000, 700);
        window.show();
        settle();
    }

    day& today() { return game.world.today; }
    Country& country(uint8_t i) { return *game.world.countries[i]; }
    // For every index, a map pixel with the same index all around it.
    const std::map<uint8_t, QPoint>& insides() {
        // The whole raster is searched once per test and the result kept, which holds as long as
        // nothing changes the raster during the test.
        if (!insides_.empty()) return insides_;
        const auto& f = game.raster->frontier();
        const int w = game.raster->width(), h = game.raster->height();
        // Starting and stopping three pixels short of the edges keeps the seven by seven
        // neighbourhood within the raster.
        for (int y = 3; y < h - 3; ++y)
            for (int x = 3; x < w - 3; ++x) {
                const uint8_t c = f[size_t(y * w + x)];
                // The first pixel found for an index stays, so it is the topmost suitable one and,
                // within its row, the leftmost. Skipping known indices also avoids testing their
                // neighbourhoods again.
                if (insides_.count(c)) continue;
                bool all = true;
                for (int dy = -3; dy <= 3 && all; ++dy)
                    for (int dx = -3; dx <= 3 && all; ++dx)
                        all = f[size_t((y + dy) * w + x + dx)] == c;
                if (all) insides_[c] = QPoint(x, y);
            }
        return insides_;
    }
    QPoint inside(uint8_t c) {
        const auto found = insides().find(c);
        if (found != insides().end()) return found->second;
        // Reports the failure and still returns a point, because ASSERT cannot be used in a
        // function that returns a value. The test then goes on with the map's corner.
        ADD_FAILURE() << "country " << int(c) << " has no inside";
        return {};
    }
    // The event goes straight to the widget and is handled before sendEvent returns, so callers
    // can read the status line at once. The real cursor stays where it is.
    void move_over(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void point_at_country(uint8_t c) {
        MapView& map = window.map_view();
        // Aims at the middle of the map pixel, not its corner. Rounding to a whole view pixel may
        // shift the spot a little, which the three-pixel margin around it absorbs.
        move_over(&map, map.view_point(QPointF(inside(c)) + QPointF(0.5, 0.5)).toPoint());
        // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the
        // calling test carries on.
        ASSERT_EQ(map.hovered_country(), c);
    }
    QString status() { return window.status_line().text(); }

    DesktopWorld game;
    MainWindow window{game.desktop, *game.raster};
    std::map<uint8_t, QPoint> insides_;
};

TEST_F(StatusLineTest, ACountryAtWarWithTroopsOnTheirWayAndTheDayTheyArrive) {
    // No computer moves troops of its own meanwhile.
    for (int g = today().first_group; g <= today().last_group; ++g)
        if (Group* group = game.world.groups[size_t(g)].get()) group->player = 1;
    // A sender and the nearest country of another group.
    const uint8_t a = 40;
    Country& from = country(a);
    // 0 stands for no country found, which the ASSERT after the loop relies on.
    uint8_t b = 0;
    int32_t nearest = INT32_MAX;
    for (int i = today().first_country; i <= today().last_country; ++i) {
        const Country& c = country(uint8_t(i));
        // Passing over the sender's own group also rules out the sender itself. A country without
        // an inside cannot be pointed at, so it will not do as the target either.
        if (c.group == from.group || !insides().count(uint8_t(i))) continue;
        const int32_t d = Country::FindDistance(&from, &c);
        // The lower bound keeps the target from being so near that the wave has hardly any way to
        // go; among the rest the nearest is taken, so that few days need to be played.
        if (d > 2000 && d < nearest) {
            nearest = d;
            b = uint8_t(i);
        }
    }
    ASSERT_NE(b, 0);
    Country& to = country(b);
    from.set_tech_level(100);
    from.set_infantry(5000);
    // A third party fights there: however that war ends, it leaves the
    // wave from `from` on its way.
    Country* third = nullptr;
    for (int i = today().first_country; i <= today().last_country && !third; ++i) {
        Country& c = country(uint8_t(i));
        if (c.group != from.group && c.group != to.group) third = &c;
    }
    ASSERT_NE(third, nullptr);
    // The war is written straight into the fields: the third country is the attacker and has 200
    // infantry there. The wave sent below belongs to another group, so the report has both enemy
    // troops and an arrival to tell of.
    to.war = 1;
    to.attacker[0] = third;
    to.attacker_group = third->group;
    to.set_ennemy_infantry(200);
    from.send_troops(&to, Army{.infantry = 1000});

    point_at_country(b);
    const auto report = country_report(game.world, b);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->arrivals.size(), 1u);
    ASSERT_TRUE(report->arrivals[0].date);
    // The promised date is kept as text before any day is played, so it can be compared with the
    // day the troops really get there.
    const std::string date = date_text(*report->arrivals[0].date);
    EXPECT_EQ(status(), country_status_line(*report));
    for (const QString& part :
         {QString::fromStdString(to.name), QString("At war"), QString("Enemy troops: Infantry 200"),
          QString::fromStdString("Attack from " + from.name + " arrives " + date +
                                 " (Infantry 1000)")})
        EXPECT_TRUE(status().contains(part))
            << part.toStdString() << " in " << status().toStdString();

    // Play the days: the troops arrive on the day the line said, and the
    // line keeps up with every step.
    // Delivered, the wave attacks or, with the other party still there,
    // turns back home: either way on its day.
    const std::string arrival_line = from.name + " attacking " + to.name;
    const std::string bounce_line =
        from.name + " could not attack " + to.name + ". Other troops are present. Back home.";
    std::optional<Calendar> arrived;
    // Either message counts as the arrival, and only the first one is kept, so later fighting
    // between the two countries cannot move the date.
    today().on_history = [&](std::string_view text) {
        if ((text == arrival_line || text == bounce_line) && !arrived) arrived = today().calendar();
    };
    Running clock(game.world.countries, today());
    // The limit of 400 steps keeps the test from running forever if neither message comes; the
    // ASSERT after the loop then fails.
    for (int n = 0; n < 400 && !arrived; ++n) {
        clock.step();
        settle();
        // The report is made anew after each step, so the line has to have changed along with the
        // world although the pointer has not moved.
        if (const auto now = country_report(game.world, b)) {
            EXPECT_EQ(status(), country_status_line(*now));
        }
    }
    ASSERT_TRUE(arrived) << arrival_line;
    EXPECT_EQ(date_text(*arrived), date);
    // The hook refers to locals of this test, while the fixture's game outlives them, so it is
    // removed before they go.
    today().on_history = nullptr;
}

// At 1280 pixels wide, over a country at war with large armies on both
// sides and waves on their way, the line shows the first wave's day of
// arrival whole.
TEST_F(StatusLineTest, AtTwelveHundredEightyPixelsTheLineShowsTheArrival) {
    window.resize(1280, 800);
    settle();
    const uint8_t b = 60;
    Country& to = country(b);
    to.war = 1;
    // Occupied, as the longest state reads.
    to.occupied = 1;
    // Each match overwrites the one before, so the country ends up with the last existing group
    // other than its own as its origin.
    for (int g = today().first_group; g <= today().last_group; ++g)
        if (game.world.groups[size_t(g)] && g != to.group) to.origin_group = uint8_t(g);
    to.set_infantry(1234567);
    to.set_tank(45678);
    to.set_marine(3456);
    to.set_airforce(23456);
    to.set_missile(3456);
    to.set_ennemy_infantry(987654);
    to.set_ennemy_tank(34567);
    to.set_ennemy_airforce(4567);
    int sent = 0;
    for (int i = today().first_country; i <= today().last_country && sent < 2; ++i) {
        Country& from = country(uint8_t(i));
        if (from.group == to.group || i == b) continue;
        // Each sender gets more of every arm than the wave below takes from it, such as 500000
        // infantry for the 123456 sent.
        from.set_infantry(500000);
        from.set_tank(20000);
        from.set_marine(5000);
        from.set_airforce(5000);
        from.set_missile(5000);
        from.send_troops(&to, Army{.infantry = 123456,
                                   .tank = 12345,
                                   .marine = 1234,
                                   .airforce = 1234,
                                   .missile = 1234});
        ++sent;
    }
    ASSERT_EQ(sent, 2);
    point_at_country(b);
    const auto report = country_report(game.world, b);
    ASSERT_TRUE(report);
    ASSERT_FALSE(report->arrivals.empty());
    ASSERT_TRUE(report->arrivals[0].date);
    const QString date = QString::fromStdString(date_text(*report->arrivals[0].date));
    const QString line = status();
    // Despite its name this is where the date starts. The date's length is added below, so that
    // the measured text reaches to its last character.
    const qsizetype end = line.indexOf(date);
    ASSERT_GE(end, 0) << line.toStdString();
    ASSERT_LT(line.indexOf("arrives"), end);
    QLabel& label = window.status_line();
    // The label's indent takes up some of its contents, so it is subtracted to get the width the
    // text really has.
    const int room = label.contentsRect().width() - label.indent();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(line.left(end + date.size())), room)
        << line.toStdString() << " in " << room << " pixels";
    // The army figures come after it.
    EXPECT_GT(line.indexOf("Army: "), end);
}

// A key that zooms or pans moves the map under a pointer that stays: the
// line and the tooltip name what it points at now, at once.
TEST_F(StatusLineTest, TheLineAndTheTooltipFollowAKeysZoomAndPan) {
    window.activateWindow();
    // Key shortcuts are delivered only to an active window, so the test cannot go on before this
    // one is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MapView& map = window.map_view();
    map.actual_size();
    // The first case pans right, so the view starts at the left edge with room to move.
    map.scroll_to(QPoint(0, 0));
    // Works out the country from the view's transform and the raster, without using the hover
    // state that is under test.
    const auto country_under = [&](QPoint at) {
        // As the view reads the pointer's position.
        const QPointF m = map.map_point(QPointF(at));
        return game.raster->SelectCountry(float(std::floor(m.x())), float(std::floor(m.y())));
    };
    struct Case {
        const char* what;
        Qt::Key key;
    };
    // The order matters because each case starts from the view the last one left: there is
    // something to pan back left only after the pan right, and zooming out undoes the zoom in.
    for (const Case& c : {Case{"pan", Qt::Key_Right}, Case{"zoom", Qt::Key_Plus},
                          Case{"pan back", Qt::Key_Left}, Case{"zoom out", Qt::Key_Minus}}) {
        SCOPED_TRACE(c.what);
        // A pointer on a country that the key takes from under it.
        QPoint at(-1, -1);
        uint8_t before = 0;
        const QPoint offset = map.scroll_offset();
        const double scale = map.scale();
        // Tries points seven pixels apart, keeping clear of the view's edges, until the key has
        // been seen to bring a different country under one of them.
        for (int y = 20; y < map.height() - 20 && at.x() < 0; y += 7)
            for (int x = 20; x < map.width() - 20 && at.x() < 0; x += 7) {
                const uint8_t here = country_under(QPoint(x, y));
                // Index 1 is the sea, so only higher indices count as countries. Those without an
                // inside are left out, as thin ones.
                if (here <= 1 || !insides().count(here)) continue;
                QTest::keyClick(&window, c.key);
                const uint8_t after = country_under(QPoint(x, y));
                // Back to where it was, to try the next point.
                map.restore_zoom(
                    {scale, map.map_point(QPointF(map.width(), map.height()) / 2), false});
                // The scale is restored first and the scroll second, because the saved offset is
                // in view pixels at that scale.
                map.scroll_to(offset);
                if (after > 1 && after != here) {
                    at = QPoint(x, y);
                    before = here;
                }
            }
        ASSERT_GE(at.x(), 0);
        move_over(&map, at);
        ASSERT_EQ(map.hovered_country(), before);
        map.rest();
        ASSERT_FALSE(map.tooltip_text().isEmpty());
        // No mouse event follows the key, so the line and the tooltip can be right only if the
        // view looks again at what lies under the resting pointer.
        QTest::keyClick(&window, c.key);
        const uint8_t now = country_under(at);
        ASSERT_NE(now, before);
        EXPECT_EQ(map.hovered_country(), now);
        const auto report = country_report(game.world, now);
        ASSERT_TRUE(report);
        EXPECT_EQ(status(), country_status_line(*report));
        EXPECT_EQ(map.tooltip_text(), country_tooltip(*report));
    }
}

TEST_F(StatusLineTest, OverThePowerBarTheLineNamesTheGroupsPart) {
    InfoView& panel = window.info_view();
    for (int g = today().first_group; g <= today().last_group; ++g)
        game.world.groups[size_t(g)]->power_share = 10;
    panel.UpdateCountryInfo();
    // The bar's place depends on the height of a text line, so it is worked out from the current
    // setting. With lines of 16 pixels it would be 33 * 16 + 82 = 610.
    const int y = 33 * game.desktop.state.info_line_height + 78 + 4;
    for (const int x : {60, 75, 100}) {
        move_over(&panel, QPoint(x, y));
        const QString expected = panel.power_bar_text(QPoint(x, y));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(status(), expected);
    }
    const Group& second = *game.world.groups[size_t(today().first_group + 1)];
    move_over(&panel, QPoint(60, y));
    EXPECT_EQ(status().toStdString(), second.name + ": 10 %");
    // Off the bar the line is empty again.
    move_over(&panel, QPoint(60, y - 30));
    EXPECT_TRUE(status().isEmpty());
}

TEST_F(StatusLineTest, SeaAndLeavingTheMapEmptyTheLine) {
    point_at_country(40);
    EXPECT_FALSE(status().isEmpty());
    point_at_country(1);
    EXPECT_TRUE(status().isEmpty());
    // Fills the line again, since after the sea it is already empty and the check on leaving would
    // prove nothing.
    point_at_country(40);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window.map_view(), &leave);
    EXPECT_TRUE(status().isEmpty());
}

TEST_F(StatusLineTest, ShowTooltipsIsAnOptionOnByDefaultAndRemembered) {
    QAction* item = nullptr;
    for (QAction* m : window.menuBar()->actions())
        if (m->text() == "Options")
            for (QAction* a : m->menu()->actions())
                if (a->text() == "Show Tooltips") item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, &window.tooltips_item());
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window.map_view().show_tooltips);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window.map_view().show_tooltips);
    EXPECT_FALSE(window.info_view().show_tooltips);
    // A new Settings object reads the stored choice, which shows that it was saved and not just
    // applied to the open window.
    EXPECT_FALSE(Settings().show_tooltips());
    // Besides checking the way back, this leaves the stored option on, as it was found.
    item->trigger();
    EXPECT_TRUE(window.map_view().show_tooltips);
    EXPECT_TRUE(Settings().show_tooltips());
}

TEST_F(StatusLineTest, TheLogsHeightIsTheSplittersAndStaysThroughResizes) {
    QSplitter& splitter = window.map_log_splitter();
    ASSERT_EQ(splitter.count(), 2);
    EXPECT_TRUE(splitter.widget(0)->isAncestorOf(&window.map_view()));
    EXPECT_TRUE(splitter.widget(0)->isAncestorOf(&window.status_line()));
    EXPECT_EQ(splitter.widget(1), window.log_widget());
    EXPECT_TRUE(window.log_widget()->isAncestorOf(&window.log_view()));
    // At first the log has room for its filter bar and a few lines.
    EXPECT_EQ(window.log_widget()->height(), Settings::default_log_height);
    // The status line lies under the map, across its width.
    const QRect map = window.map_view().geometry();
    // Both positions are expressed in the splitter's upper pane, which holds the map and the line,
    // so they can be compared directly.
    const QPoint line = window.status_line().mapTo(splitter.widget(0), QPoint(0, 0));
    EXPECT_GE(line.y(), window.map_view().mapTo(splitter.widget(0), QPoint(0, map.height())).y());

    // The player drags the border 60 pixels up.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Moving up means a smaller y, which takes 60 pixels from the map and gives them to the log.
    QTest::mouseMove(handle, grip - QPoint(0, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 60));
    // The handle takes the press a pixel off its middle.
    const int dragged = window.log_height();
    EXPECT_NEAR(dragged, Settings::default_log_height + 60, 1);
    EXPECT_EQ(window.log_widget()->height(), dragged);
    // One size is larger and one smaller than the window at the time of the drag; in both the map
    // takes up the difference.
    for (const QSize size : {QSize(1200, 900), QSize(900, 640)}) {
        window.resize(size);
        settle();
        EXPECT_EQ(window.log_widget()->height(), dragged) << size.height();
    }
    // A window too small for it keeps some map; the height comes back after.
    window.resize(900, 180);
    settle();
    EXPECT_LT(window.log_widget()->height(), dragged);
    EXPECT_GT(window.map_view().height(), 0);
    window.resize(900, 700);
    settle();
    // The height chosen by dragging has to be remembered apart from the height the log really has,
    // or the squeeze to 180 pixels would have replaced it.
    EXPECT_EQ(window.log_widget()->height(), dragged);
}

TEST_F(StatusLineTest, TheLogsSlotTakesAnotherLog) {
    auto* other = new QLabel("another log");
    // The widget taken out is handed back to the caller, who then owns it; the new one becomes the
    // splitter's child and is deleted with the window.
    QWidget* old = window.set_log_widget(other);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->isAncestorOf(&window.log_view()));
    EXPECT_EQ(window.log_widget(), other);
    EXPECT_EQ(window.map_log_splitter().widget(1), other);
    settle();
    EXPECT_EQ(other->height(), window.log_height());
    // Deleted last, because the window's log view still lives inside it and is used in the check
    // above.
    delete old;
}

}  // namespace
}  // namespace kestrova
