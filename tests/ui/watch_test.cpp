/*
 * Plays the whole desktop game through its own windows to check a game in which no group has a
 * player: how it is entered from the start dialog or the menu, what it refuses, and what saving,
 * loading and the alert list make of it. Each test gets a freshly started game with a stopped
 * clock, so days pass when the test gives pulses. Clicks and posted messages are each followed by
 * settle(), and the world, the windows and the recorded alerts are read after that. The recorder
 * keeps the alerts' texts and holds the answers a test has prepared for questions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/desktop_game.h"
#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "support/desktop_world.h"
#include "support/desktop_start.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::open_windows;
using testing::settle;

// Counts the groups whose player is not 0, whatever the number, so a second player would show too.
// Both ends of the range belong to it, and a slot can be null, hence the check before the field is
// read.
int players(const World& world) {
    int n = 0;
    for (int g = world.today.first_group; g <= world.today.last_group; ++g)
        if (const Group* group = world.groups[size_t(g)].get(); group && group->player != 0) ++n;
    return n;
}

// The game from start-up, its timer stopped: the test gives the pulses.
class WatchTest : public ::testing::Test {
protected:
    WatchTest() {
        // Set before start(), so the game already finds the temporary folder as its data home and
        // the user's own files stay out of the test.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        // EXPECT, as gtest's ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
    }
    ~WatchTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    // A failed ASSERT ends this helper but not the test that called it, so callers check the
    // outcome themselves.
    void click_watch_in_start_dialog() {
        ASSERT_TRUE(game.choose_window);
        auto* button = game.choose_window->findChild<QPushButton*>("watch_button");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void start_as(int k) { testing::start_as_flag(game, k); }
    // Pulses until the calendar moved on by `days`.
    void play_days(int days) {
        const int32_t until = game.world.today.day_count + days;
        // Ends on the day count, as a day may take several pulses. The cap, 300 pulses for
        // play_days(3), keeps a clock that stands still from looping forever; reaching it is not
        // reported here.
        for (int i = 0; i < 100 * days && game.world.today.day_count < until; ++i)
            game.clock_pulse();
        settle();
    }
    void post(uint32_t what) {
        game.desktop.services.post_message(WindowId::main_window, Message(what));
        settle();
    }

    // The order matters: members are destroyed last to first, so the folder and the recorder
    // outlive the game.
    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_F(WatchTest, TheStartDialogsWatchButtonRunsTheGameWithNobodyLeading) {
    const int32_t first_day = game.world.today.day_count;
    click_watch_in_start_dialog();
    const World& world = game.world;
    EXPECT_FALSE(game.choose_window);
    EXPECT_TRUE(watched_game(world));
    EXPECT_EQ(players(world), 0);
    EXPECT_EQ(world.today.paused, 0);
    EXPECT_EQ(game.main_window->windowTitle(), "Kestrova - watching the computer play - game 1");
    // Through the one order the record keeps.
    const auto& entries = world.record.entries();
    // ASSERT, since back() on an empty record is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(std::holds_alternative<StartWatching>(entries.back().order.command));
    // An entry can also stand for a refused order, so being recorded is not enough.
    EXPECT_FALSE(entries.back().refused());
    // The clock runs.
    play_days(3);
    EXPECT_GE(world.today.day_count, first_day + 3);
    EXPECT_TRUE(watched_game(world));
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(WatchTest, TheTypedGameNumberIsTheWatchedGames) {
    ASSERT_TRUE(game.choose_window);
    auto* field = game.choose_window->findChild<QLineEdit*>("game_number");
    ASSERT_TRUE(field);
    field->setText("abc");
    click_watch_in_start_dialog();
    // Not a number: the dialog stays, saying why.
    ASSERT_TRUE(game.choose_window);
    EXPECT_FALSE(game.choose_window->findChild<QLabel*>("game_number_problem")->text().isEmpty());
    EXPECT_FALSE(watched_game(game.world));
    // The pointer found before the refused click still holds, because the dialog stayed open.
    field->setText("77");
    click_watch_in_start_dialog();
    EXPECT_TRUE(watched_game(game.world));
    EXPECT_EQ(game.world.game_number, 77u);
}

// Nothing a player orders is open to the watcher: each asks and is told why,
// and no window opens. The clock's speed and pause stay open.
TEST_F(WatchTest, NothingCanBeOrderedWhileWatchingButTheClock) {
    click_watch_in_start_dialog();
    ASSERT_TRUE(watched_game(game.world));
    const uint32_t refused[] = {code::buy_troops, code::orders, code::edit_game};
    for (const uint32_t what : refused) {
        // Cleared each round, so a count of 1 belongs to this command alone.
        alerts.texts.clear();
        post(what);
        ASSERT_EQ(alerts.texts.size(), 1u) << what;
        EXPECT_NE(alerts.texts[0].find("watching the computer"), std::string::npos);
    }
    alerts.texts.clear();
    game.main_window->info_view().on_flag_click();
    settle();
    EXPECT_EQ(alerts.texts.size(), 1u);
    // Counted after all four requests, so a window opened by any of them fails here.
    EXPECT_EQ(open_windows<BuyWindow>(), 0);
    EXPECT_EQ(open_windows<OrderWindow>(), 0);
    EXPECT_EQ(open_windows<EditWindow>(), 0);
    EXPECT_EQ(open_windows<ColorWindow>(), 0);
    EXPECT_EQ(game.world.today.editing, 0);
    // The map's drags order nothing: no country has a player.
    EXPECT_EQ(players(game.world), 0);

    alerts.texts.clear();
    post(code::game_speed);
    EXPECT_EQ(open_windows<SpeedWindow>(), 1);
    // One command both pauses and resumes: paused goes from 0 to 1 and back to 0.
    post(code::pause);
    EXPECT_EQ(game.world.today.paused, 1);
    post(code::pause);
    EXPECT_EQ(game.world.today.paused, 0);
    EXPECT_TRUE(alerts.texts.empty());
}

// Mid-game, the player's group goes to the computer once the player agrees;
// a paused clock starts. Cancelled, the game stays the player's.
TEST_F(WatchTest, TheMenuHandsThePlayersGroupToTheComputerOnceAgreed) {
    start_as(3);
    // Kept as an index now: after the handover nobody is player 1, and the same search would find
    // no group.
    const uint8_t mine = *group_led_by(game.world, 1);
    // Paused first, so that paused being 0 at the end is the handover's doing.
    post(code::pause);
    ASSERT_EQ(game.world.today.paused, 1);
    // The answer has to be ready before the trigger, which asks the question: 0 declines, 1
    // agrees.
    alerts.answers = {0};
    game.main_window->watch_item().trigger();
    settle();
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(game.world.groups[mine]->player, 1);
    EXPECT_FALSE(watched_game(game.world));

    alerts.answers = {1};
    game.main_window->watch_item().trigger();
    settle();
    EXPECT_TRUE(watched_game(game.world));
    EXPECT_EQ(game.world.groups[mine]->player, 0);
    EXPECT_EQ(game.world.today.paused, 0);
    EXPECT_TRUE(
        std::holds_alternative<StartWatching>(game.world.record.entries().back().order.command));
    EXPECT_NE(game.main_window->windowTitle().indexOf("watching"), -1);
}

TEST_F(WatchTest, AGameInTheEditorOrOverIsNotWatched) {
    start_as(1);
    post(code::edit_game);
    ASSERT_EQ(game.world.today.editing, 1);
    alerts.texts.clear();
    EXPECT_FALSE(game.watch());
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_NE(alerts.texts[0].find("editor"), std::string::npos);
    EXPECT_EQ(players(game.world), 1);
    game.close_windows();
    // The editor must be left first, or the second request could be refused for the editor again
    // and not for the ended game.
    execute(game.world, {Giver::editor(), LeaveEditor{}});
    // Over: the rules' end stopped the game.
    game.world.today.playing = 0;
    alerts.texts.clear();
    EXPECT_FALSE(game.watch());
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_NE(alerts.texts[0].find("over"), std::string::npos);
    EXPECT_EQ(players(game.world), 1);
}

// A watched game, saved and loaded, waits for a player (or a watcher) again.
TEST_F(WatchTest, AWatchedGameLoadsWaitingInTheStartDialog) {
    click_watch_in_start_dialog();
    play_days(2);
    const QString file = home.path() + "/watched.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    ASSERT_TRUE(game.load_from(file.toStdString()));
    settle();
    EXPECT_FALSE(watched_game(game.world));
    // Neither a waiting game nor a watched one has a player; playing tells them apart.
    EXPECT_EQ(game.world.today.playing, 0);
    EXPECT_TRUE(game.choose_window);
    EXPECT_EQ(game.main_window->windowTitle(), "Kestrova - game 1");
    click_watch_in_start_dialog();
    EXPECT_TRUE(watched_game(game.world));
}

// The alert list follows the strongest group and names it.
TEST_F(WatchTest, TheAlertsFollowTheStrongestGroup) {
    click_watch_in_start_dialog();
    play_days(2);
    AlertList& list = game.main_window->alert_list();
    // Pulsed by hand, so the list has looked at the world as it stands after the two days.
    list.Pulse();
    const auto strongest = strongest_group(game.world);
    // Empty when no group is alive, and reading through it below would then be undefined.
    ASSERT_TRUE(strongest);
    EXPECT_EQ(list.followed_group(), *strongest);
    auto* title = list.findChild<QLabel*>("alerts_title");
    ASSERT_TRUE(title);
    // The name has to occur somewhere in the title, whose other words are left open; indexOf gives
    // -1 when it is absent.
    EXPECT_NE(title->text().indexOf(QString::fromStdString(game.world.groups[*strongest]->name)),
              -1)
        << title->text().toStdString();
}

}  // namespace
}  // namespace kestrova
