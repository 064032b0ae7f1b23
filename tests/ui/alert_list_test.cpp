/*
 * Follows the events added to the game's day until they are alerts on screen: filtered by the
 * chosen kinds and by what touches the player's group, listed, clicked to select and centre a
 * country, and dismissed. The fixture puts a real main window over a test world, with Brazil on
 * the player's side and France on an enemy's. Most tests add events, call Pulse() to bring the
 * list up to date and only then read it, so events added before one pulse arrive together. A last
 * test plays the whole game with its clock running.
 */
#include "ui/alert_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <set>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "map_view/map_view.h"
#include "simulation/running.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"
#include "world/politic.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::settle;

// window is built from game's desktop and raster, so game is declared first and outlives it. The
// four indices start at 255 and are filled in by the constructor, once the countries have been
// looked up by name.
class AlertListTest : public ::testing::Test {
protected:
    AlertListTest() {
        // Ties the main_window id to this window before any test steps the clock and delivers what
        // the step posted.
        game.desktop.services.set_window(WindowId::main_window, &window);
        window.resize(900, 700);
        window.show();
        settle();
        own = country("Brazil");
        enemy = country("France");
        player = game.world.countries[own]->group;
        enemy_group = game.world.countries[enemy]->group;
        // The tests need two sides: if both countries had one owner, an attack between them would
        // not be an enemy's.
        EXPECT_NE(player, enemy_group);
        game.world.groups[player]->player = 1;
        today().playing = 1;
        today().paused = 0;
        // The enemy's country is selected at first, so that a click which should select Brazil has
        // something to change; starting on Brazil, those checks would pass without any click.
        game.desktop.selection.selected_country = enemy;
    }
    // Empty slots are skipped. An unknown name records a failure without stopping the test and
    // gives 255, so the failures that follow it may only be consequences.
    uint8_t country(const std::string& name) const {
        for (int i = 2; i < 256; ++i)
            if (const Country* c = game.world.countries[size_t(i)].get(); c && c->name == name)
                return uint8_t(i);
        ADD_FAILURE() << name;
        return 255;
    }
    day& today() { return game.world.today; }
    AlertList& alerts() { return window.alert_list(); }
    // Which side is which depends on the kind. In an attack, country attacks other; in a conquest,
    // country has fallen to other; for troops sent, country is the sender. The groups follow the
    // same order as the countries. Only the year is set here: the day and month keep Event's
    // defaults unless a test fills them in.
    Event event(EventKind kind, uint8_t country, uint8_t other, uint8_t group,
                uint8_t other_group) const {
        Event e;
        e.year = today_year();
        e.kind = kind;
        e.country = country;
        e.other = other;
        e.group = group;
        e.other_group = other_group;
        return e;
    }
    int32_t today_year() const { return game.world.today.year; }
    void attack_on_own() {
        today().add_event(event(EventKind::attack, enemy, own, enemy_group, player),
                          "France attacking Brazil");
    }
    // Holds the alert_text and dismiss buttons of one alert. Fetch it afresh for each use, since
    // dismissing the alert takes its row away.
    QWidget* row(int i) { return alerts().list().itemWidget(alerts().list().item(i)); }
    // Walks the menu bar by the texts shown: Options, then Alerts, then the label. The match is
    // exact, so a reworded or translated menu gives null.
    QAction* alert_item(const QString& label) {
        for (QAction* m : window.menuBar()->actions())
            if (m->text() == "Options")
                for (QAction* a : m->menu()->actions())
                    if (a->menu() && a->text() == "Alerts")
                        for (QAction* item : a->menu()->actions())
                            if (item->text() == label) return item;
        return nullptr;
    }

    DesktopWorld game;
    MainWindow window{game.desktop, *game.raster};
    AlertRecorder modal_alerts;
    uint8_t own = 255, enemy = 255, player = 255, enemy_group = 255;
};

// A clock step ends with its days' news drained into the game's log: the log
// and the alerts show it with the panel, not at the window's next pulse (at
// top speed that pulse comes a hundred days later).
TEST_F(AlertListTest, TheLogAndTheAlertsCatchUpAsTheClockStepEnds) {
    // These first pulses take in whatever the log already holds, so that the counts below can only
    // rise through what comes later.
    window.log_view().Pulse();
    alerts().Pulse();
    const int rows = window.log_view().model().rowCount();
    const int listed = alerts().count();
    attack_on_own();
    Running clock(game.world.countries, today());
    today().extra_days_per_step = 0;
    clock.step();
    // What the step posted, and nothing of the timers.
    QCoreApplication::sendPostedEvents();
    // No Pulse() is called by hand after the step, as that would hide a missing message. The
    // counts need only grow, because the step may bring news of its own.
    EXPECT_GT(window.log_view().model().rowCount(), rows);
    ASSERT_GT(alerts().count(), listed);
    EXPECT_EQ(alerts().alert(0).event.kind, EventKind::attack);
}

TEST_F(AlertListTest, AnAttackOnTheplayersCountryIsListedShownAndDismissedWhileTheClockRuns) {
    // Zoomed in, the map shows less of the world and has room to be moved onto a country, which
    // the check of its centre relies on.
    for (int i = 0; i < 3; ++i) window.map_view().zoom_in();
    attack_on_own();
    alerts().Pulse();
    // The alerts kept and the rows on screen are counted separately, and must agree after adding
    // as after dismissing.
    ASSERT_EQ(alerts().count(), 1);
    ASSERT_EQ(alerts().list().count(), 1);
    EXPECT_EQ(alerts().alert(0).kind, AlertKind::own_country_attacked);
    auto* text = row(0)->findChild<QPushButton*>("alert_text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("Brazil attacked by France")) << text->text().toStdString();

    QTest::mouseClick(text, Qt::LeftButton);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, own);
    EXPECT_EQ(game.desktop.selection.selected_group, player);
    const Country& brazil = *game.world.countries[own];
    const MapView& map = window.map_view();
    // The middle of the widget is turned into map coordinates, so the check holds at whatever zoom
    // and window size.
    const QPointF centre = map.map_point(QPointF(map.width() / 2.0, map.height() / 2.0));
    // The zone's right and bottom edges are counted as inside it, hence the + 1: from 10 to 19 the
    // middle is (10 + 19 + 1) / 2 = 15. Two units either way are allowed for rounding.
    EXPECT_NEAR(centre.x(), (brazil.zone.left + brazil.zone.right + 1) / 2.0, 2);
    EXPECT_NEAR(centre.y(), (brazil.zone.top + brazil.zone.bottom + 1) / 2.0, 2);
    EXPECT_EQ(map.flashing_country(), own);
    // Nothing stopped the clock or waited for the player.
    EXPECT_EQ(today().paused, 0);
    EXPECT_TRUE(modal_alerts.texts.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The second half of the round trip: the row and its alert go together, and the clock is still
    // not paused.
    QTest::mouseClick(row(0)->findChild<QToolButton*>("dismiss"), Qt::LeftButton);
    settle();
    EXPECT_EQ(alerts().count(), 0);
    EXPECT_EQ(alerts().list().count(), 0);
    EXPECT_EQ(today().paused, 0);
}

TEST_F(AlertListTest, AlertsComeInOrderNewestLastAndOnlyWhatTouchesThePlayer) {
    attack_on_own();
    // Others' war, and the player's own move: no alert.
    today().add_event(event(EventKind::attack, enemy, country("Algeria"), enemy_group,
                            game.world.countries[country("Algeria")]->group),
                      "France attacking Algeria");
    today().add_event(event(EventKind::troops_sent, own, enemy, player, enemy_group),
                      "Brazil sending troops to France");
    today().add_event(event(EventKind::conquered, enemy, own, enemy_group, player),
                      "France conquered by Brazil");
    alerts().Pulse();
    // Four events went in and two come out: the attack on Brazil, then France's fall to Brazil.
    // The order is that of the events, oldest at index 0.
    ASSERT_EQ(alerts().count(), 2);
    EXPECT_EQ(alerts().alert(0).kind, AlertKind::own_country_attacked);
    EXPECT_EQ(alerts().alert(1).kind, AlertKind::own_attack_won);
    // A won attack points at the country taken, not at the player's country that took it.
    EXPECT_EQ(alerts().alert(1).country, enemy);
    // A pulse with nothing new adds nothing.
    alerts().Pulse();
    EXPECT_EQ(alerts().count(), 2);
    // Nothing is settled after this click, so the list must be empty as soon as the button's
    // handler returns.
    QTest::mouseClick(window.findChild<QPushButton*>("dismiss_all"), Qt::LeftButton);
    EXPECT_EQ(alerts().count(), 0);
    EXPECT_EQ(alerts().list().count(), 0);
}

TEST_F(AlertListTest, AKindTurnedOffInOptionsStaysOut) {
    struct Case {
        const char* label;
        EventKind kind;
        bool on_own;  // the player's country is `country`
        AlertKind alert;
    };
    const Case cases[] = {
        {"One of my countries attacked", EventKind::attack, false, AlertKind::own_country_attacked},
        {"One of my countries conquered", EventKind::conquered, true,
         AlertKind::own_country_conquered},
        {"Nuclear strike on one of my countries", EventKind::nuclear_strike, true,
         AlertKind::own_country_nuclear_strike},
        {"A group eliminated", EventKind::group_eliminated, true, AlertKind::group_eliminated},
    };
    for (const Case& c : cases) {
        QAction* item = alert_item(c.label);
        ASSERT_NE(item, nullptr) << c.label;
        EXPECT_TRUE(item->isChecked()) << c.label;
        // An attack names its target in other, while the other kinds in the table name the side
        // that suffers in country. So the attack is built with France first and Brazil second, and
        // the rest the other way round.
        const Event e = c.on_own ? event(c.kind, own, enemy, player, enemy_group)
                                 : event(c.kind, enemy, own, enemy_group, player);
        item->trigger();  // off
        // The choice is a set of bits indexed by AlertKind, and the menu item must clear the bit
        // of its own kind.
        EXPECT_FALSE(window.alert_choice().test(size_t(c.alert))) << c.label;
        today().add_event(e, "");
        alerts().Pulse();
        EXPECT_EQ(alerts().count(), 0) << c.label;
        item->trigger();  // on again
        today().add_event(e, "");
        alerts().Pulse();
        // One alert and not two: the same event was added while the kind was off, and turning it
        // on again must not bring that one back.
        ASSERT_EQ(alerts().count(), 1) << c.label;
        EXPECT_EQ(alerts().alert(0).kind, c.alert) << c.label;
        // Each case expects an empty list while its kind is off, so nothing may be left over from
        // the case before.
        alerts().dismiss_all();
    }
}

TEST_F(AlertListTest, ResistanceAlertsOnlyOnceChosen) {
    QAction* item = alert_item("Resistance in one of my countries");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(window.alert_choice(), default_alert_kinds());
    // An uprising has no attacking country, so other is no_index; the groups are still given.
    const Event uprising = event(EventKind::resistance_attack, own, no_index, player, enemy_group);
    today().add_event(uprising, "Brazil attacked by resistance!");
    alerts().Pulse();
    EXPECT_EQ(alerts().count(), 0);
    item->trigger();
    today().add_event(uprising, "Brazil attacked by resistance!");
    alerts().Pulse();
    // Two uprisings were added, but the first came before the kind was chosen and stays out.
    ASSERT_EQ(alerts().count(), 1);
    EXPECT_EQ(alerts().alert(0).kind, AlertKind::own_country_resistance);
}

TEST_F(AlertListTest, TheChoiceOfKindsIsAPlainValueTheMenuShows) {
    // One bit for each AlertKind. Only two are set, so kinds that are on by default, such as an
    // attack on one's own country, have to go off.
    std::bitset<alert_kinds> kinds;
    kinds.set(size_t(AlertKind::game_end));
    kinds.set(size_t(AlertKind::own_attack_lost));
    window.set_alert_choice(kinds);
    EXPECT_EQ(window.alert_choice(), kinds);
    // One call must reach three places: the window's choice, the list that filters by it and the
    // ticks in the menu.
    EXPECT_EQ(alerts().chosen_kinds(), kinds);
    EXPECT_TRUE(alert_item("My attack lost")->isChecked());
    EXPECT_FALSE(alert_item("One of my countries attacked")->isChecked());
    attack_on_own();
    today().add_event(event(EventKind::game_end, no_index, no_index, player, no_index), "");
    alerts().Pulse();
    // Both events were pulsed together; the attack is dropped because its bit is not set, and only
    // the game's end remains.
    ASSERT_EQ(alerts().count(), 1);
    EXPECT_EQ(alerts().alert(0).kind, AlertKind::game_end);
}

TEST_F(AlertListTest, ALoadedOrNewGamesLogIsNoNews) {
    attack_on_own();
    alerts().Pulse();
    ASSERT_EQ(alerts().count(), 1);
    // What a load does: the chronicle is another game's, then the menus follow.
    attack_on_own();
    attack_on_own();
    // Must drop the alert already listed and pass over the two attacks not yet pulsed. Without it
    // the next pulse would leave three alerts, taken from a game that is no longer played.
    window.sync_menus();
    alerts().Pulse();
    EXPECT_EQ(alerts().count(), 0);
    attack_on_own();
    alerts().Pulse();
    // Only the attack added after the change of game counts, which shows that the list goes on
    // listening from the new position.
    EXPECT_EQ(alerts().count(), 1);
}

TEST_F(AlertListTest, TheListKeepsItsNewestAlerts) {
    for (int i = 0; i < AlertList::kept + 5; ++i) {
        Event e = event(EventKind::attack, enemy, own, enemy_group, player);
        // Gives each event its own date, so that the survivors can be told apart: event 0 falls on
        // day 1 of month 1, event 27 on day 28, and event 28 on day 1 of month 2.
        e.day_of_month = int8_t(1 + i % 28);
        e.month = int8_t(1 + i / 28 % 12);
        today().add_event(e, "");
    }
    alerts().Pulse();
    EXPECT_EQ(alerts().count(), AlertList::kept);
    EXPECT_EQ(alerts().list().count(), AlertList::kept);
    // Five more than the limit were added, so events 0 to 4 are dropped and event 5 is now the
    // oldest, with day 1 + 5 = 6.
    EXPECT_EQ(alerts().alert(0).event.day_of_month, 1 + 5 % 28);
}

TEST_F(AlertListTest, TheLogReplacesTheTextViewOnScreenAndAClickOnItShowsTheCountry) {
    EXPECT_TRUE(window.log_view().isVisible());
    EXPECT_TRUE(alerts().isVisible());
    // The old text log is gone for good.
    EXPECT_TRUE(window.findChildren<QPlainTextEdit*>().isEmpty());
    // Side by side, the alerts on the right.
    EXPECT_LT(window.log_view().geometry().right(), alerts().geometry().left());
    // As with the alerts, the map needs room to move before a click can centre it on Brazil.
    for (int i = 0; i < 3; ++i) window.map_view().zoom_in();
    today().add_event(event(EventKind::conquered, own, enemy, player, enemy_group),
                      "Brazil conquered by France");
    // The log has to take in the event, and the view has to lay out its rows, before visualRect()
    // can say where the new row lies.
    window.log_view().Pulse();
    QApplication::processEvents();
    QListView& list = window.log_view().list();
    // The log's newest entry is its last row.
    const QModelIndex last =
        window.log_view().model().index(window.log_view().model().rowCount() - 1);
    // visualRect() answers in the viewport's coordinates, so the click is sent to the viewport and
    // not to the list around it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(last).center());
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, own);
    const Country& brazil = *game.world.countries[own];
    const MapView& map = window.map_view();
    const QPointF centre = map.map_point(QPointF(map.width() / 2.0, map.height() / 2.0));
    EXPECT_NEAR(centre.x(), (brazil.zone.left + brazil.zone.right + 1) / 2.0, 2);
    EXPECT_NEAR(centre.y(), (brazil.zone.top + brazil.zone.bottom + 1) / 2.0, 2);
    EXPECT_EQ(map.flashing_country(), 255);  // only the alerts flash
}

// Kept next to the test programs for people to look at.
TEST_F(AlertListTest, TheLogAndTheAlertsAsThePlayerSeesThem) {
    const uint8_t algeria = country("Algeria");
    const uint8_t third = game.world.countries[algeria]->group;
    // Of the four events, two are between France and Algeria. They belong in the log but raise no
    // alert, which is why two alerts are expected below.
    today().add_event(event(EventKind::troops_sent, enemy, algeria, enemy_group, third),
                      "France sending troops to Algeria");
    attack_on_own();
    today().add_event(event(EventKind::nuclear_strike, own, enemy, player, enemy_group), "");
    today().add_event(event(EventKind::attack_repelled, algeria, enemy, third, enemy_group), "");
    window.log_view().Pulse();
    alerts().Pulse();
    settle();
    ASSERT_EQ(alerts().count(), 2);
    const QImage log = window.log_view().list().viewport()->grab().toImage();
    const QImage list = alerts().list().viewport()->grab().toImage();
    int plain = 0, own_rows = 0, amber = 0;
    for (int y = 0; y < log.height(); ++y)
        for (int x = 0; x < log.width(); ++x) {
            // The two greens are told apart by their red: below 60 is a plain entry, above 120 one
            // of the player's. The gap between keeps any pixel from counting as both, so (0, 200,
            // 0) is plain and (180, 255, 180) the player's.
            const QColor c = log.pixelColor(x, y);
            plain += c.green() > 180 && c.red() < 60 ? 1 : 0;
            own_rows += c.green() > 200 && c.red() > 120 ? 1 : 0;
        }
    for (int y = 0; y < list.height(); ++y)
        for (int x = 0; x < list.width(); ++x) {
            const QColor c = list.pixelColor(x, y);
            amber += c.red() > 200 && c.green() > 150 && c.blue() < 140 ? 1 : 0;
        }
    EXPECT_GT(plain, 0);     // others' entries in the log's green
    EXPECT_GT(own_rows, 0);  // the player's brighter
    EXPECT_GT(amber, 0);     // the alerts' own colour
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    // The log's parent widget is grabbed, so that the log and the alerts come out in one picture.
    // save() gives false if the folder could not be made, which fails the test.
    QWidget* bottom = window.log_view().parentWidget();
    EXPECT_TRUE(bottom->grab().toImage().save(folder + "/log_and_alerts.png", "PNG"));
}

TEST_F(AlertListTest, EachAlertTellsItsNewsInOneLineAndPointsAtItsCountry) {
    const QString brazil = "Brazil", france = "France";
    const QString mine = QString::fromStdString(game.world.groups[player]->name);
    const QString theirs = QString::fromStdString(game.world.groups[enemy_group]->name);
    const uint8_t idea = game.world.groups[player]->politic;
    const QString ideology = QString::fromStdString(game.world.politics[idea]->name);
    Event attack = event(EventKind::attack, enemy, own, enemy_group, player);
    Event fall = event(EventKind::conquered, own, enemy, player, enemy_group);
    Event won = event(EventKind::conquered, enemy, own, enemy_group, player);
    // The eliminated group stands in group and the player's in other_group; the alert must name
    // the first.
    Event gone = event(EventKind::group_eliminated, no_index, no_index, enemy_group, player);
    Event conquest = event(EventKind::game_end, own, no_index, player, no_index);
    // The same ending with an ideology filled in. That field alone turns the text from a group
    // that won into an ideology that converted the world.
    Event conversion = conquest;
    conversion.politic = idea;
    // An ending with neither winner nor ideology, for which the text must stop after "The game is
    // over".
    Event nobody = event(EventKind::game_end, no_index, no_index, no_index, no_index);
    struct Case {
        AlertKind kind;
        Event event;
        QString text;
        uint8_t country;
    };
    // The wording follows the AlertKind passed in, not the event's own kind: won serves for an
    // attack won and one lost, and fall for a conquest and a nuclear strike. A country of 255
    // means that the alert has no place on the map to show.
    const Case cases[] = {
        {AlertKind::own_country_attacked, attack, brazil + " attacked by " + france, own},
        {AlertKind::own_country_conquered, fall, brazil + " lost to " + theirs, own},
        {AlertKind::own_attack_won, won, france + " taken", enemy},
        {AlertKind::own_attack_lost, won, "Attack on " + france + " failed", enemy},
        {AlertKind::own_country_nuclear_strike, fall, "Nuclear strike on " + brazil, own},
        {AlertKind::group_eliminated, gone, theirs + " eliminated", 255},
        {AlertKind::game_end, conquest, "The game is over: " + mine + " won", 255},
        {AlertKind::game_end, conversion, "The game is over: " + ideology + " converted the world",
         255},
        {AlertKind::game_end, nobody, "The game is over", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alert_text(game.world, c.kind, c.event), c.text) << c.text.toStdString();
        EXPECT_EQ(alert_country(c.kind, c.event), c.country) << c.text.toStdString();
    }
    // Every kind has a label of its own for the Options.
    std::set<QString> labels;
    // A set keeps equal labels once, so its size reaches alert_kinds only if no two kinds share
    // one. The empty string is looked for separately, since a single kind without a label would
    // still be distinct.
    for (size_t k = 0; k < alert_kinds; ++k) labels.insert(alert_kind_label(AlertKind(k)));
    EXPECT_EQ(labels.size(), alert_kinds);
    EXPECT_EQ(labels.count(QString()), 0u);
}

// The whole game, its clock running: an alert and its click leave the clock
// as it was, and the days go on.
TEST(AlertListGameTest, TheClockRunsOnThroughAnAlertAndItsClick) {
    // Declared before the game, so that it is in place when the game starts and is still there
    // when the game is destroyed.
    AlertRecorder modal_alerts;
    DesktopGame game;
    ASSERT_TRUE(game.start());
    settle();
    auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
    // A point inside the flags picks some group; the test does not assume which, and asks the
    // world for the player's group once the game has started.
    QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"), Qt::LeftButton);
    settle();
    World& world = game.world;
    const uint8_t player = player_group(world);
    ASSERT_NE(player, no_index);
    uint8_t own = no_index, enemy = no_index;
    // Takes the first country of the player's and the first of anyone else's. The counter is an
    // int because a uint8_t could never pass a last_country of 255.
    for (int i = world.today.first_country; i <= world.today.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get()) {
            if (c->group == player && own == no_index) own = uint8_t(i);
            if (c->group != player && enemy == no_index) enemy = uint8_t(i);
        }
    ASSERT_NE(own, no_index);
    ASSERT_NE(enemy, no_index);
    // The clock has to be running before the alert, or finding it still running afterwards would
    // prove nothing.
    ASSERT_TRUE(game.clock.isActive());
    ASSERT_EQ(world.today.paused, 0);

    Event attack;
    attack.year = world.today.year;
    attack.kind = EventKind::attack;
    attack.country = enemy;
    attack.other = own;
    attack.group = world.countries[enemy]->group;
    attack.other_group = player;
    world.today.add_event(attack, "attacking");
    AlertList& alerts = game.main_window->alert_list();
    alerts.Pulse();
    ASSERT_EQ(alerts.count(), 1);
    QTest::mouseClick(
        alerts.list().itemWidget(alerts.list().item(0))->findChild<QPushButton*>("alert_text"),
        Qt::LeftButton);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, own);
    EXPECT_TRUE(game.clock.isActive());
    EXPECT_EQ(world.today.paused, 0);
    EXPECT_TRUE(modal_alerts.texts.empty());

    // Stepped by hand from here, so that the count of days is the test's.
    game.clock.stop();
    // Read only after the timer has stopped, so no day can slip in between this reading and the
    // pulses made by hand.
    const int32_t day_before = world.today.day_count;
    // Enough pulses for two days, though only one is required: with 10 pulses to a day, 20 are
    // made, and at least one day's end falls among them even when the count starts partway through
    // a day.
    for (int i = 0; i < 2 * world.today.pulses_per_day; ++i) game.clock_pulse();
    EXPECT_GE(world.today.day_count, day_before + 1);
    game.close_windows();
}

}  // namespace
}  // namespace kestrova
