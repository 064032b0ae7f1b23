/*
 * Checks the window shown when a war ends, at two levels. The first fixture builds a two-group
 * world by hand, with known monthly shares, and hands SummaryWindow an end event directly, so that
 * labels, curves and the event list can be compared with exact texts and numbers. The world is
 * changed before the window is built; only the palette test alters an open window, through
 * recolour. The second fixture starts a whole DesktopGame, clicks through its choose window and
 * checks when check_war_end, the menu items and new_game open or close the windows.
 */
#include "ui/summary_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "platform/desktop.h"
#include "simulation/command.h"
#include "support/dated_event.h"
#include "support/desktop_world.h"
#include "support/tiny_world.h"
#include "support/window_test.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "ui/statistics_window.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::dated_event;
using testing::settle;
using testing::TinyWorld;

// The hawk holds Aland and the dove, played by the user, holds Bria; in the country table these
// are 2 and 3, the indexes the tests below use. No main window is made: each test passes desktop
// and an end event straight to SummaryWindow.
class SummaryWindowTest : public ::testing::Test {
protected:
    SummaryWindowTest() {
        tiny.add("Aland", TinyWorld::hawk);
        tiny.add("Bria", TinyWorld::dove);
        // The player's group decides whose events the summary lists and which colour the
        // allegiance palette gives as one's own, so several tests depend on the dove having it.
        tiny.world.groups[TinyWorld::dove]->player = 1;
        // Two years of months in date order: m = 11 gives December 2066 and m = 12 gives January
        // 2067. The curve tests rely on there being 24 rows for each group.
        for (int m = 0; m < 24; ++m) {
            MonthFigures f;
            f.year = 2066 + m / 12;
            f.month = int8_t(m % 12 + 1);
            for (uint8_t g : {TinyWorld::hawk, TinyWorld::dove}) {
                GroupStanding s;
                s.group = g;
                // The shares move apart by one point a month from 50 each, so the last row, m =
                // 23, has 73 for the hawk and 27 for the dove. Small whole numbers are exact as
                // float, which lets the tests compare them without a tolerance. The differing ends
                // also show at once if two curves were swapped.
                s.power_share = g == TinyWorld::hawk ? float(50 + m) : float(50 - m);
                f.groups.push_back(s);
            }
            tiny.world.today.statistics.add_month(f);
        }
    }
    void add(const Event& e, const std::string& text) { tiny.world.today.add_event(e, text); }

    // Declared before desktop, which is built from tiny.world and so must be made after it and
    // destroyed before it.
    TinyWorld tiny;
    Desktop desktop{tiny.world};
};

TEST_F(SummaryWindowTest, ShowsTheWinnerTheDatesAndTheLength) {
    const Event end = dated_event(2078, 4, 15, EventKind::game_end, TinyWorld::hawk);
    SummaryWindow window(desktop, end);
    EXPECT_EQ(window.winner_label()->text(), "Hawk Group won the war.");
    EXPECT_EQ(window.date_label()->text(),
              "The war began on January 1, 2066 and ended on April 15, 2078.");
    // Counted from January 1, 2066: twelve years reach January 1, 2078, three months reach April
    // 1, and 14 days remain to April 15.
    EXPECT_EQ(window.length_label()->text(), "It lasted 12 years, 3 months and 14 days.");
    // One power-share curve per group with figures, in its colour.
    const QList<QAbstractSeries*> curves = window.chart()->series();
    ASSERT_EQ(curves.size(), 2);
    // The cast gives null for a series of another type, so the assertion after it must stop the
    // test before the pointer is used.
    auto* hawk = qobject_cast<QLineSeries*>(curves[0]);
    ASSERT_NE(hawk, nullptr);
    EXPECT_EQ(hawk->name(), "Hawk Group");
    EXPECT_EQ(hawk->count(), 24);
    EXPECT_DOUBLE_EQ(hawk->at(23).y(), 73.0);
    EXPECT_EQ(hawk->pen().color(), line_colour(QColor(200, 0, 0)));
    // On the charts' dark plot, as in the statistics window.
    EXPECT_GE(contrast_ratio(hawk->pen().color(), chart_plot_colour()), least_line_contrast);
    EXPECT_EQ(window.chart()->plotAreaBackgroundBrush().color(), chart_plot_colour());
}

// View > Colours recolours the curves of a summary already open; the
// allegiance palette sees from the player's dove.
TEST_F(SummaryWindowTest, TheCurvesFollowThePalette) {
    const Event end = dated_event(2078, 4, 15, EventKind::game_end, TinyWorld::hawk);
    SummaryWindow window(desktop, end);
    // The series pointers are taken once, before any recolouring. recolour must therefore repaint
    // the existing curves; if it replaced them, the checks below would read stale pointers.
    const QList<QAbstractSeries*> curves = window.chart()->series();
    ASSERT_EQ(curves.size(), 2);
    auto* hawk = qobject_cast<QLineSeries*>(curves[0]);
    auto* dove = qobject_cast<QLineSeries*>(curves[1]);
    ASSERT_TRUE(hawk && dove);
    const auto q = [](Colour c) { return QColor(c.red, c.green, c.blue); };
    // as_designed comes last so that the check after the loop finds the hawk back at its designed
    // red, which proves that a palette change leaves nothing behind.
    for (const PaletteKind kind :
         {PaletteKind::safe, PaletteKind::allegiance, PaletteKind::as_designed}) {
        desktop.palette = kind;
        window.recolour(desktop);
        EXPECT_EQ(hawk->pen().color(), line_colour(q(desktop.group_colour(TinyWorld::hawk))));
        EXPECT_EQ(dove->pen().color(), line_colour(q(desktop.group_colour(TinyWorld::dove))));
    }
    EXPECT_EQ(hawk->pen().color(), line_colour(QColor(200, 0, 0)));
    desktop.palette = PaletteKind::allegiance;
    window.recolour(desktop);
    // The dove is the player's group, so this palette draws it in own_colour, while the hawk must
    // lose its designed red.
    EXPECT_EQ(dove->pen().color(), line_colour(q(own_colour)));
    EXPECT_NE(hawk->pen().color(), line_colour(QColor(200, 0, 0)));
}

// The summary names the game by its number, or says it is not known.
TEST_F(SummaryWindowTest, NamesTheGamesNumber) {
    const Event end = dated_event(2078, 4, 15, EventKind::game_end, TinyWorld::hawk);
    // The largest 32-bit value would come out as -1 if the number passed through a signed int on
    // its way to the label. Zero stands for a game without a known number.
    const std::pair<uint32_t, QString> cases[] = {
        {1u, "This was game number 1."},
        {4294967295u, "This was game number 4294967295."},
        {0u, "The game's number is not known."},
    };
    for (const auto& [number, text] : cases) {
        // Set before the window is made, with a new window for each case, so the label is checked
        // as the constructor fills it.
        tiny.world.game_number = number;
        SummaryWindow window(desktop, end);
        EXPECT_EQ(window.number_label()->text(), text);
        // The window is never shown here, so isVisible would be false; isVisibleTo asks whether
        // the label would appear once its window does.
        EXPECT_TRUE(window.number_label()->isVisibleTo(&window));
    }
}

// Ten thousand years, kept as a long game keeps them (older rows folded, the
// newest century month by month): the curve has a point for each row kept,
// no more than the statistics ever keep, with its ends and the highest and
// lowest share kept.
TEST_F(SummaryWindowTest, ALongWarsCurveHasAPointForEachRowKeptAndKeepsItsExtremes) {
    constexpr int years = 10000;
    // One month's figures for the hawk alone. As the dove has no rows in this history, the chart
    // must have a single curve, although the dove is still a group in the world.
    const auto row = [](int y, int month, float share) {
        MonthFigures f;
        f.year = 2066 + y;
        f.month = int8_t(month);
        GroupStanding s;
        s.group = TinyWorld::hawk;
        s.power_share = share;
        f.groups.push_back(s);
        return f;
    };
    std::vector<MonthFigures> yearly, monthly;
    // 9900 December rows with shares between 40 and 46, apart from one peak of 99 at y = 9321.
    // Being far outside the range, the peak is easy to find again after rows are folded.
    for (int y = 0; y < years - 100; ++y)
        yearly.push_back(row(y, 12, y == years - 679 ? 99.f : float(40 + y % 7)));
    // The last hundred years give 1200 monthly rows in the same range, with one low of 1 in June
    // of y = 9950. Together with the yearly rows, 11100 go in.
    for (int y = years - 100; y < years; ++y)
        for (int m = 1; m <= 12; ++m)
            monthly.push_back(row(y, m, y == years - 50 && m == 6 ? 1.f : float(40 + (y + m) % 7)));
    // Replaces the 24 months the fixture added, so the dove's figures go too.
    tiny.world.today.statistics.restore(yearly, monthly);
    const Statistics& kept = tiny.world.today.statistics;
    const size_t kept_rows = kept.yearly().size() + kept.monthly().size();
    SummaryWindow window(desktop,
                         dated_event(2066 + years, 1, 2, EventKind::game_end, TinyWorld::hawk));
    ASSERT_EQ(window.chart()->series().size(), 1);
    auto* hawk = qobject_cast<QLineSeries*>(window.chart()->series()[0]);
    ASSERT_NE(hawk, nullptr);
    EXPECT_EQ(size_t(hawk->count()), kept_rows);
    EXPECT_LE(kept_rows, Statistics::max_rows);
    // Makes sure the folding really took place; with as many rows kept as were given, the checks
    // on the extremes would prove nothing.
    EXPECT_LT(kept_rows, yearly.size() + monthly.size());
    const QList<QPointF> points = hawk->points();
    // Read from the kept rows and not computed, because folding may change what the oldest row
    // holds.
    const MonthFigures& first = kept.yearly().front();
    EXPECT_EQ(points.front(), QPointF(month_x(first.year, first.month), first.groups[0].power_share));
    // The newest row must come through unfolded: y = 9999 and month 12 give 40 + 10011 % 7 = 41.
    EXPECT_EQ(points.back(), QPointF(month_x(2066 + years - 1, 12), float(40 + (years - 1 + 12) % 7)));
    EXPECT_TRUE(points.contains(QPointF(month_x(2066 + years - 679, 12), 99)));
    EXPECT_TRUE(points.contains(QPointF(month_x(2066 + years - 50, 6), 1)));
    // Points must run from left to right, or the line would double back on itself. Equal x values
    // would pass, as the comparison is strict.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](QPointF a, QPointF b) { return a.x() < b.x(); }));
}

TEST_F(SummaryWindowTest, AnEndWithoutAGroupNamesTheLastOneStanding) {
    // The dove's only country falls to the hawk; the dove is gone.
    tiny.world.countries[3]->set_group(TinyWorld::hawk);
    tiny.world.groups[TinyWorld::dove]->alive = 0;
    // With no_index as its group the event names no winner, so the window has to find one among
    // the groups still alive. The date also tests the wording: zero months are still written out,
    // and a single day takes the singular.
    SummaryWindow window(desktop, dated_event(2070, 1, 2, EventKind::game_end, no_index));
    EXPECT_EQ(window.winner_label()->text(), "Hawk Group won the war.");
    EXPECT_EQ(window.length_label()->text(), "It lasted 4 years, 0 months and 1 day.");
}

// The events the rules write no text for read as in the log, a country no
// longer in the table too: one wording of each.
TEST_F(SummaryWindowTest, TellsTheTextlessEventsInTheLogsWords) {
    Event strike =
        dated_event(2066, 3, 1, EventKind::nuclear_strike, TinyWorld::dove, TinyWorld::hawk);
    // For these kinds, country is the one attacked and other the one the attack came from: 3 is
    // Bria, 2 is Aland.
    strike.country = 3;
    strike.other = 2;
    add(strike, "");
    Event held =
        dated_event(2066, 4, 1, EventKind::attack_repelled, TinyWorld::dove, TinyWorld::hawk);
    held.country = 3;
    held.other = 40;  // a country since gone
    add(held, "");
    SummaryWindow window(desktop, dated_event(2067, 6, 2, EventKind::game_end, TinyWorld::hawk));
    QListWidget* list = window.events();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "March 1, 2066: Nuclear strike on Bria from Aland");
    EXPECT_EQ(list->item(1)->text(), "April 1, 2066: Bria held against the attack from unknown");
    // The literal texts above fix the wording, and these two checks tie it to the function the log
    // uses, so the two cannot drift apart unnoticed. Only the date in front is the summary's own.
    EXPECT_TRUE(list->item(0)->text().endsWith(textless_entry_text(tiny.world, strike)));
    EXPECT_TRUE(list->item(1)->text().endsWith(textless_entry_text(tiny.world, held)));
}

// Fourteen events compete for ten places. The two conquests involving the dove come first,
// although they are later in date, and eight sendings fill the rest in date order, February 1 to
// 8; the last three are dropped. The revolution names only the hawk and does not take a place.
TEST_F(SummaryWindowTest, ListsThePlayersTenMostImportantEvents) {
    // Eleven sendings of the player's, then two conquests and a loss.
    for (int8_t d = 1; d <= 11; ++d)
        add(dated_event(2066, 2, d, EventKind::troops_sent, TinyWorld::dove, TinyWorld::hawk),
            "Bria sending troops to Aland");
    add(dated_event(2067, 5, 1, EventKind::conquered, TinyWorld::hawk, TinyWorld::dove),
        "Aland conquered by Bria");
    add(dated_event(2067, 6, 1, EventKind::conquered, TinyWorld::dove, TinyWorld::hawk),
        "Bria conquered by Aland");
    add(dated_event(2067, 6, 2, EventKind::revolution, TinyWorld::hawk), "Revolution in Aland!");
    SummaryWindow window(desktop, dated_event(2067, 6, 2, EventKind::game_end, TinyWorld::hawk));
    QListWidget* list = window.events();
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(0)->text(), "May 1, 2067: Aland conquered by Bria");
    EXPECT_EQ(list->item(1)->text(), "June 1, 2067: Bria conquered by Aland");
    EXPECT_EQ(list->item(2)->text(), "February 1, 2066: Bria sending troops to Aland");
    EXPECT_EQ(list->item(9)->text(), "February 8, 2066: Bria sending troops to Aland");
}

// The editor deleted the hawk and the dove, the player's, moved into its
// slot: the summary credits neither's past to the other.
TEST_F(SummaryWindowTest, AfterTheEditorsDeleteEachCurveAndEventStaysItsGroups) {
    // Recorded under the hawk's slot number, which the dove will hold after the delete. If the
    // summary matched by the bare number, this attack would wrongly appear among the dove's
    // events, so the list expected below leaves it out.
    add(dated_event(2067, 5, 1, EventKind::attack, TinyWorld::hawk, TinyWorld::calm),
        "Aland attacking Cora");
    add(dated_event(2067, 6, 1, EventKind::conquered, TinyWorld::calm, TinyWorld::dove),
        "Cora conquered by Bria");
    add(dated_event(2067, 7, 1, EventKind::group_eliminated, TinyWorld::calm, TinyWorld::hawk),
        "Calm Group ANIHILATED!!! Members joining their occupants.");
    ASSERT_TRUE(execute(tiny.world, {Giver::editor(), DeleteGroup{TinyWorld::hawk}}).ok());
    // Confirms that the dove now sits in the hawk's slot; without that move the rest of the test
    // would show nothing.
    ASSERT_EQ(tiny.world.groups[TinyWorld::hawk]->name, "Dove Group");

    // This event is made after the delete, so the slot number TinyWorld::hawk now means the dove,
    // and the dove is the winner.
    SummaryWindow window(desktop, dated_event(2068, 1, 1, EventKind::game_end, TinyWorld::hawk));
    EXPECT_EQ(window.winner_label()->text(), "Dove Group won the war.");
    const QList<QAbstractSeries*> curves = window.chart()->series();
    ASSERT_EQ(curves.size(), 2);
    // The order is the reverse of the other tests: the dove comes first from its new slot, and the
    // deleted hawk follows with the name, colour and final share of 73 it had.
    auto* dove = qobject_cast<QLineSeries*>(curves[0]);
    auto* hawk = qobject_cast<QLineSeries*>(curves[1]);
    ASSERT_TRUE(dove && hawk);
    EXPECT_EQ(dove->name(), "Dove Group");
    EXPECT_EQ(dove->pen().color(), line_colour(QColor(0, 0, 200)));
    ASSERT_EQ(dove->count(), 24);
    EXPECT_DOUBLE_EQ(dove->at(23).y(), 27.0);
    EXPECT_EQ(hawk->name(), "Hawk Group");
    EXPECT_EQ(hawk->pen().color(), line_colour(QColor(200, 0, 0)));
    ASSERT_EQ(hawk->count(), 24);
    EXPECT_DOUBLE_EQ(hawk->at(23).y(), 73.0);

    QStringList events;
    for (int i = 0; i < window.events()->count(); ++i) events << window.events()->item(i)->text();
    EXPECT_EQ(events, (QStringList{"June 1, 2067: Cora conquered by Bria",
                                   "July 1, 2067: Calm Group ANIHILATED!!! Members joining their "
                                   "occupants."}));
    bool titled = false;
    // The heading is looked for among the window's labels by its text, which must use the player's
    // group name as it stands after the move.
    for (const QLabel* label : window.findChildren<QLabel*>())
        titled |= label->text() == "What mattered most to Dove Group:";
    EXPECT_TRUE(titled);
}

// The whole desktop: the summary follows the rules' end alert, stays in the
// Game menu, and goes with a new game.
class WarSummaryMenuTest : public ::testing::Test {
protected:
    WarSummaryMenuTest() {
        // Points the game's data folder at the temporary directory, and must come before start so
        // that the game does not use the user's own folder.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(game.start());
        // Stops game time, so that no turn runs while the event loop is processed and the tests
        // alone change the state of the world.
        game.clock.stop();
        settle();
        QTest::mouseClick(game.choose_window->findChild<QWidget*>("flag_view"), Qt::LeftButton, {},
                          QPoint(60, 85));
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
    }
    ~WarSummaryMenuTest() override {
        // Closes the windows while the game and the temporary folder still exist; the members are
        // destroyed only after this body.
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }
    MainWindow& window() { return *game.main_window; }

    // Members are destroyed in reverse order, so the game goes first and its folder and the alert
    // recorder outlive it.
    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_F(WarSummaryMenuTest, EnabledAfterTheEndAndGoneWithANewGame) {
    day& today = game.world.today;
    ASSERT_EQ(today.playing, 1);
    EXPECT_EQ(window().statistics_item().text(), "Statistics...");
    EXPECT_FALSE(window().summary_item().isEnabled());

    // The end is recorded, the rules' alert is still up: no summary yet.
    today.add_event(dated_event(2070, 3, 1, EventKind::game_end, 6), "GAME OVER");
    window().check_war_end();
    EXPECT_FALSE(window().summary_item().isEnabled());
    EXPECT_EQ(window().summary_window(), nullptr);

    // The alert dismissed, the game is over.
    today.playing = 0;
    today.paused = 1;
    window().check_war_end();
    ASSERT_TRUE(window().summary_item().isEnabled());
    ASSERT_NE(window().summary_window(), nullptr);
    EXPECT_TRUE(window().summary_window()->isVisible());
    EXPECT_EQ(window().summary_window()->winner_label()->text(),
              QString::fromStdString(game.world.groups[6]->name + " won the war."));

    // Closed, it opens again from the menu; the end is not announced twice.
    window().summary_window()->close();
    // Lets the event loop finish the closing before the test looks for a null summary_window.
    settle();
    EXPECT_EQ(window().summary_window(), nullptr);
    // The same ended game is checked again, and no window may come up: the summary opens by itself
    // once, and after that only from the menu.
    window().check_war_end();
    EXPECT_EQ(window().summary_window(), nullptr);
    window().summary_item().trigger();
    ASSERT_NE(window().summary_window(), nullptr);
    EXPECT_TRUE(window().summary_window()->isVisible());

    // Starting again must undo both results of the end, the enabled menu item and the open window.
    game.new_game();
    settle();
    EXPECT_FALSE(window().summary_item().isEnabled());
    EXPECT_EQ(window().summary_window(), nullptr);
}

TEST_F(WarSummaryMenuTest, StatisticsOpensOneWindow) {
    window().statistics_item().trigger();
    StatisticsWindow* first = window().statistics_window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // A second choice while the window is open must return the same window, not make another.
    window().statistics_item().trigger();
    EXPECT_EQ(window().statistics_window(), first);
}

}  // namespace
}  // namespace kestrova
