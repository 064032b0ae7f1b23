#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/desktop_game.h"
#include "desktop/replay_session.h"
#include "dialogs/amount_field.h"
#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/speed_window.h"
#include "platform/desktop_services.h"
#include "simulation/command.h"
#include "simulation/replay.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/main_window.h"
#include "ui/replay_bar.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/game_archive.h"
#include "world/game_rng.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::open_windows;
using testing::settle;

TEST(DayDatesTest, DayCountsAndDatesAreInverse) {
    struct Row {
        int32_t day;
        int32_t year, month, day_of_month;
        const char* date;
    };
    const Row rows[] = {
        {1, 1970, 1, 1, "January 1, 1970"},   {31, 1970, 1, 31, "January 31, 1970"},
        {32, 1970, 2, 1, "February 1, 1970"}, {59, 1970, 2, 28, "February 28, 1970"},
        {60, 1970, 3, 1, "March 1, 1970"},    {365, 1970, 12, 31, "December 31, 1970"},
        {366, 1971, 1, 1, "January 1, 1971"}, {35041, 2066, 1, 1, "January 1, 2066"}};
    for (const Row& row : rows) {
        EXPECT_EQ(date_of_day(1970, row.day), row.date) << row.day;
        EXPECT_EQ(day_of_date(1970, row.year, row.month, row.day_of_month), row.day) << row.date;
    }
}

// The timeline asks for a seek when the player moves it, never when the
// replay shows where it stands; marks answer the pointer near them.
TEST(TimelineTest, ThePlayersMovesAskForSeeksAndTheReplaysDoNot) {
    ReplayBar bar;
    bar.resize(600, 60);
    bar.show();
    settle();
    Timeline& timeline = bar.timeline();
    timeline.set_days(1000, 1400);
    timeline.set_marks({{1100, "Conquest"}, {1300, "Elimination"}});
    QSignalSpy seeks(&bar, &ReplayBar::seek_requested);
    bar.show_day(1200, "day");
    EXPECT_EQ(timeline.value(), 1200);
    EXPECT_EQ(seeks.count(), 0);
    // A drag of the thumb asks at every step, the last where it is let go.
    const QPoint thumb(timeline.x_of_day(1200), timeline.height() / 2);
    QTest::mousePress(&timeline, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&timeline, QPoint(timeline.x_of_day(1300), thumb.y()));
    // Held, the thumb stays where the player has it.
    bar.show_day(1250, "day");
    QTest::mouseMove(&timeline, QPoint(timeline.x_of_day(1050), thumb.y()));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(timeline.x_of_day(1050), thumb.y()));
    ASSERT_GE(seeks.count(), 2);
    EXPECT_NEAR(seeks.first().at(0).toInt(), 1300, 3);
    EXPECT_NEAR(seeks.last().at(0).toInt(), 1050, 3);
    EXPECT_NEAR(timeline.value(), 1050, 3);
    // The keys move it too.
    seeks.clear();
    timeline.setFocus();
    QTest::keyClick(&timeline, Qt::Key_End);
    ASSERT_EQ(seeks.count(), 1);
    EXPECT_EQ(seeks.first().at(0).toInt(), 1400);

    const TimelineMark* mark = timeline.mark_near(timeline.x_of_day(1100) + 2);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text, "Conquest");
    EXPECT_EQ(timeline.mark_near(timeline.x_of_day(1200)), nullptr);
    EXPECT_LT(timeline.x_of_day(1100), timeline.x_of_day(1300));
    // Every control a screen reader reaches has a name.
    for (const QWidget* w :
         {static_cast<QWidget*>(&timeline), static_cast<QWidget*>(&bar.pace_box()),
          static_cast<QWidget*>(&bar.pause_button()),
          static_cast<QWidget*>(&bar.take_over_button())})
        EXPECT_FALSE(w->accessibleName().isEmpty() &&
                     (!qobject_cast<const QPushButton*>(w) ||
                      qobject_cast<const QPushButton*>(w)->text().isEmpty()))
            << w->objectName().toStdString();
}

// A seek's days tell the windows nothing, not even the rules' alerts; the
// random numbers are drawn as ever.
TEST(QuietServicesTest, AQuietDesktopShowsNoAlertAndDrawsItsNumbers) {
    AlertRecorder alerts;
    GameRng rng, twin;
    DesktopServices services(rng);
    services.quiet = true;
    EXPECT_EQ(services.alert("The end", {"OK"}), 0);
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_EQ(services.random(), twin.next());
    services.quiet = false;
    services.alert("The end", {"OK"});
    EXPECT_EQ(alerts.texts.size(), 1u);
}

// A game played in the window from its start, then replayed in it.
class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
        play_a_game();
    }
    ~ReplayTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    void pulse_days(int days) {
        const int32_t until = game.world.today.day_count + days;
        for (int i = 0; i < 100 * days && game.world.today.day_count < until; ++i)
            game.clock_pulse();
        settle();
    }
    // The start dialog's choice, then orders of several kinds on several days.
    void play_a_game() {
        auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
        QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 30 + 56 * 1));
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
        World& world = game.world;
        ASSERT_EQ(world.today.playing, 1);
        const uint8_t mine = *group_led_by(world, 1);
        const uint8_t home_country = *most_populous_country(world, mine);
        execute(world, {desktop_player, SetSpeed{1, 0}});
        pulse_days(5);
        Army bought;
        bought.infantry = 1000;
        execute(world, {desktop_player, Buy{home_country, bought}});
        uint8_t other = 0;
        for (int c = world.today.first_country; c <= world.today.last_country; ++c)
            if (world.countries[size_t(c)] && world.countries[size_t(c)]->group != mine) {
                other = uint8_t(c);
                break;
            }
        Army sent;
        sent.infantry = 500;
        execute(world, {desktop_player, SendTroops{home_country, other, sent}});
        pulse_days(20);
        execute(world, {desktop_player, SetOrders{home_country, 25.0, {}, {}}});
        // One refused: not the player's country.
        execute(world, {desktop_player, Buy{other, bought}});
        pulse_days(40);
        std::string error;
        auto saved = save_game_bytes(world, error);
        ASSERT_TRUE(saved) << error;
        saved_world = saved_game_world(*saved, world, error);
        ASSERT_TRUE(saved_world) << error;
        // The game's own record, its start taken after the warp.
        recording = recording_of(world);
        ASSERT_EQ(unplayable(recording), "");
        digests = world.record.digests();
        end_digest = digest(world);
        end_day = world.today.day_count;
        ASSERT_GE(digests.size(), 2u);
    }
    ReplaySession& session() { return *game.replay_session(); }
    ReplayBar& bar() { return *game.main_window->findChild<ReplayBar*>("replay_bar"); }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
    Recording recording;
    std::shared_ptr<const World> saved_world;
    std::vector<DayDigest> digests;
    uint64_t end_digest = 0;
    int32_t end_day = 0;
};

TEST_F(ReplayTest, TheReplayReachesTheSavedGameAndSaysSo) {
    ASSERT_TRUE(game.replay(recording, saved_world));
    settle();
    ASSERT_TRUE(game.replay_session());
    EXPECT_EQ(session().last_day(), end_day);
    EXPECT_EQ(game.world.today.day_count, session().first_day());
    EXPECT_NE(game.main_window->windowTitle().indexOf("replay"), -1);
    // Its own pause, whatever the replayed clock says.
    EXPECT_FALSE(session().paused());
    QTest::mouseClick(&bar().pause_button(), Qt::LeftButton);
    EXPECT_TRUE(session().paused());
    EXPECT_EQ(bar().pause_button().text(), "Play");
    const int32_t held = game.world.today.day_count;
    QTest::qWait(300);
    EXPECT_EQ(game.world.today.day_count, held);
    QTest::mouseClick(&bar().pause_button(), Qt::LeftButton);
    EXPECT_FALSE(session().paused());
    // Played on its own timer at its pace, not the clock's.
    bar().pace_box().setCurrentIndex(bar().pace_box().count() - 1);
    for (int i = 0; i < 200 && !session().finished(); ++i) QTest::qWait(20);
    ASSERT_TRUE(session().finished());
    EXPECT_TRUE(session().reached_saved_game()) << session().verdict().toStdString();
    EXPECT_EQ(session().verdict(), "The replay reached the saved game.");
    EXPECT_EQ(bar().verdict_label().text(), "The replay reached the saved game.");
    EXPECT_EQ(digest(game.world), end_digest);
    // The orders came again as they came: the record is the game's.
    EXPECT_EQ(game.world.record.entries(), recording.orders);
    EXPECT_TRUE(alerts.texts.empty());
}

// Forward, back and forward again: each day reached is the day the game had.
TEST_F(ReplayTest, TheTimelineSeeksAnyDayForwardAndBack) {
    const int16_t line_pitch = game.desktop.state.info_line_height;
    ASSERT_NE(line_pitch, DesktopState{}.info_line_height);
    ASSERT_TRUE(game.replay(recording, saved_world));
    session().set_paused(true);
    const DayDigest later = digests.back(), earlier = digests.front();
    for (const DayDigest& at : {later, earlier, later}) {
        // The thumb, let go on that day.
        bar().timeline().setValue(at.day_count);
        session().finish_seek();
        EXPECT_EQ(game.world.today.day_count, at.day_count);
        EXPECT_EQ(digest(game.world, game.world.record.digest_kind), at.digest) << at.day_count;
        EXPECT_EQ(bar().timeline().value(), at.day_count);
    }
    // A seek the drag moved past is not played out.
    bar().timeline().setValue(end_day);
    bar().timeline().setValue(earlier.day_count);
    session().finish_seek();
    EXPECT_EQ(game.world.today.day_count, earlier.day_count);
    EXPECT_EQ(digest(game.world, game.world.record.digest_kind), earlier.digest);
    EXPECT_FALSE(game.desktop.services.quiet);
    // Played again from the start, the window keeps its layout.
    EXPECT_EQ(game.desktop.state.info_line_height, line_pitch);
    // To the end: the saved game.
    bar().timeline().setValue(end_day);
    session().finish_seek();
    EXPECT_TRUE(session().finished());
    EXPECT_TRUE(session().reached_saved_game());
}

// A seek, forward or back, leaves the replay playing or paused as it was;
// one that reached the end stands there, paused, until Play.
TEST_F(ReplayTest, ASeekKeepsThePlayOrThePause) {
    ASSERT_TRUE(game.replay(recording, saved_world));
    settle();
    bar().pace_box().setCurrentIndex(bar().pace_box().count() - 1);
    const int32_t later = digests.back().day_count, earlier = digests.front().day_count;
    const auto stands_still = [&] {
        const int32_t day = game.world.today.day_count;
        QTest::qWait(300);
        return game.world.today.day_count == day;
    };
    const auto seek_to = [&](int32_t day) {
        bar().timeline().setValue(day);
        session().finish_seek();
        settle();
        EXPECT_EQ(game.world.today.day_count, day);
    };
    QTest::mouseClick(&bar().pause_button(), Qt::LeftButton);
    ASSERT_TRUE(session().paused());
    for (const int32_t day : {later, earlier, later, earlier}) {
        SCOPED_TRACE(day);
        seek_to(day);
        EXPECT_TRUE(session().paused());
        EXPECT_EQ(bar().pause_button().text(), "Play");
        EXPECT_TRUE(stands_still());
    }
    // Playing, it plays on from where it lands, back or forward (slowly
    // enough not to reach the end meanwhile).
    bar().pace_box().setCurrentIndex(3);
    QTest::mouseClick(&bar().pause_button(), Qt::LeftButton);
    ASSERT_FALSE(session().paused());
    for (const int32_t day : {later, earlier}) {
        SCOPED_TRACE(day);
        seek_to(day);
        EXPECT_FALSE(session().paused());
        EXPECT_EQ(bar().pause_button().text(), "Pause");
        EXPECT_FALSE(stands_still());
    }
    // Played to its end, it stands paused; a seek back does not set it off.
    bar().pace_box().setCurrentIndex(bar().pace_box().count() - 1);
    for (int i = 0; i < 300 && !session().finished(); ++i) QTest::qWait(20);
    ASSERT_TRUE(session().finished());
    EXPECT_TRUE(session().paused());
    EXPECT_EQ(bar().pause_button().text(), "Play");
    seek_to(earlier);
    EXPECT_FALSE(session().finished());
    EXPECT_TRUE(session().paused());
    EXPECT_EQ(bar().pause_button().text(), "Play");
    EXPECT_TRUE(stands_still());
    QTest::mouseClick(&bar().pause_button(), Qt::LeftButton);
    EXPECT_FALSE(stands_still());
}

// A watched game's alerts follow the strongest group. Played again from the
// start by a seek back, the replay's alerts go on following the group they
// followed, though another was the strongest on the day landed on, until
// the month changes as ever.
class ReplayAlertsTest : public ::testing::Test {
protected:
    ReplayAlertsTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
    }
    ~ReplayAlertsTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_F(ReplayAlertsTest, ASeekBackKeepsTheGroupTheAlertsFollow) {
    ASSERT_TRUE(game.choose_window);
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("watch_button"), Qt::LeftButton);
    settle();
    World& world = game.world;
    ASSERT_TRUE(watched_game(world));
    const auto pulse_days = [&](int days) {
        const int32_t until = world.today.day_count + days;
        for (int i = 0; i < 100 * days && world.today.day_count < until; ++i) game.clock_pulse();
        settle();
    };
    pulse_days(2);
    const int32_t before = world.today.day_count;
    const uint8_t first = *strongest_group(world);
    pulse_days(1);
    // Every country of the strongest goes to another group, so that the
    // strongest is another from then on.
    uint8_t other = no_index;
    for (int g = world.today.first_group; g <= world.today.last_group && other == no_index; ++g)
        if (world.groups[size_t(g)] && uint8_t(g) != first) other = uint8_t(g);
    ASSERT_NE(other, no_index);
    for (int c = world.today.first_country; c <= world.today.last_country; ++c) {
        const Country* country = world.countries[size_t(c)].get();
        if (!country || country->group != first) continue;
        ASSERT_TRUE(execute(world, {Giver::editor(), Paint{uint8_t(c), other}}).ok());
    }
    pulse_days(45);
    const uint8_t later = *strongest_group(world);
    ASSERT_NE(later, first);
    std::string error;
    const auto saved = save_game_bytes(world, error);
    ASSERT_TRUE(saved) << error;
    std::shared_ptr<const World> saved_world = saved_game_world(*saved, world, error);
    ASSERT_TRUE(saved_world) << error;

    ASSERT_TRUE(game.replay(recording_of(world), saved_world));
    ReplaySession& session = *game.replay_session();
    session.set_paused(true);
    AlertList& list = game.main_window->alert_list();
    const auto seek_to = [&](int32_t day) {
        game.main_window->findChild<ReplayBar*>("replay_bar")->timeline().setValue(day);
        session.finish_seek();
        settle();
        list.Pulse();
        ASSERT_EQ(world.today.day_count, day);
    };
    // Into the second month: judged there, the alerts follow the later one.
    const int32_t second_month = session.first_day() + 40;
    seek_to(second_month);
    ASSERT_EQ(world.today.month, 2);
    EXPECT_EQ(list.followed_group(), later);
    // Back before the painting, where the first was the strongest.
    seek_to(before);
    ASSERT_EQ(strongest_group(world), first);
    EXPECT_EQ(list.followed_group(), later);
    auto* title = list.findChild<QLabel*>("alerts_title");
    ASSERT_TRUE(title);
    EXPECT_NE(title->text().indexOf(QString::fromStdString(world.groups[later]->name)), -1)
        << title->text().toStdString();
}

TEST_F(ReplayTest, AnAlteredOrderIsNamedAtTheEnd) {
    for (RecordedOrder& entry : recording.orders)
        if (auto* send = std::get_if<SendTroops>(&entry.order.command)) send->army.infantry = 1;
    ASSERT_TRUE(game.replay(recording, saved_world));
    bar().timeline().setValue(end_day);
    session().finish_seek();
    ASSERT_TRUE(session().finished());
    EXPECT_FALSE(session().reached_saved_game());
    EXPECT_TRUE(session().verdict().startsWith("The replay differs from the saved game: "))
        << session().verdict().toStdString();
    EXPECT_EQ(bar().verdict_label().text(), session().verdict());
}

// Game > Replay... plays a saved file; a save from before games kept their
// record has nothing to replay, and says so.
TEST_F(ReplayTest, AFileIsReplayedFromItsStart) {
    const std::string file = (home.path() + "/played.kestrova").toStdString();
    ASSERT_TRUE(game.save_to(file));
    alerts.texts.clear();
    ASSERT_TRUE(game.replay_file(file));
    EXPECT_TRUE(alerts.texts.empty());
    bar().timeline().setValue(end_day);
    session().finish_seek();
    EXPECT_TRUE(session().reached_saved_game()) << session().verdict().toStdString();
    EXPECT_EQ(digest(game.world), end_digest);
}

// A file that cannot be replayed is refused with the reason, and the game in
// play goes on as it was.
TEST_F(ReplayTest, AFileWithNothingToReplayIsRefusedWithTheReason) {
    const std::string garbage = (home.path() + "/garbage.kestrova").toStdString();
    {
        QFile file(QString::fromStdString(garbage));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a saved game");
    }
    struct Row {
        std::string path;
        const char* words;
    };
    const Row rows[] = {
        // Saved before games kept their record: it begins at the load.
        {KESTROVA_SOURCE_DATA "/../tests/compat/v3-game.kestrova", "nothing to replay"},
        {garbage, "cannot be replayed"},
        {(home.path() + "/missing.kestrova").toStdString(), "cannot be replayed"},
    };
    for (const Row& row : rows) {
        alerts.texts.clear();
        EXPECT_FALSE(game.replay_file(row.path)) << row.path;
        ASSERT_EQ(alerts.texts.size(), 1u) << row.path;
        EXPECT_NE(alerts.texts[0].find(row.words), std::string::npos) << alerts.texts[0];
        EXPECT_FALSE(game.replay_session());
        EXPECT_TRUE(game.desktop.door_open);
        EXPECT_EQ(digest(game.world), end_digest);
    }
}

// Nothing can be ordered during a replay: the windows say why and give none.
TEST_F(ReplayTest, TheDoorIsShutDuringAReplay) {
    ASSERT_TRUE(game.replay(recording, saved_world));
    session().set_paused(true);
    const size_t given = game.world.record.entries().size();
    const uint8_t level = game.world.today.level;
    const uint32_t shut[] = {code::buy_troops,    code::orders, code::edit_game,
                             code::game_speed,    code::pause,  code::level_hard,
                             code::log_resistance};
    for (const uint32_t what : shut) {
        alerts.texts.clear();
        game.desktop.services.post_message(WindowId::main_window, Message(what));
        settle();
        ASSERT_EQ(alerts.texts.size(), 1u) << what;
        EXPECT_EQ(alerts.texts[0], "This is a replay.");
    }
    alerts.texts.clear();
    game.main_window->watch_item().trigger();
    settle();
    EXPECT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(open_windows<BuyWindow>() + open_windows<SpeedWindow>(), 0);
    EXPECT_EQ(game.world.today.editing, 0);
    EXPECT_EQ(game.world.today.level, level);
    EXPECT_EQ(game.world.record.entries().size(), given);
    // The clock's pulses leave the replayed world alone.
    const int32_t day = game.world.today.day_count;
    for (int i = 0; i < 20; ++i) game.clock_pulse();
    EXPECT_EQ(game.world.today.day_count, day);
}

// "Take over from here": the replay ends on that day and the game goes on as
// played, its record continuing from there.
TEST_F(ReplayTest, TakingOverPlaysOnFromThatDay) {
    ASSERT_TRUE(game.replay(recording, saved_world));
    session().set_paused(true);
    const DayDigest at = digests.front();
    bar().timeline().setValue(at.day_count);
    session().finish_seek();
    QTest::mouseClick(&bar().take_over_button(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(game.replay_session());
    EXPECT_EQ(game.main_window->findChild<ReplayBar*>("replay_bar"), nullptr);
    EXPECT_TRUE(game.desktop.door_open);
    EXPECT_EQ(game.world.today.day_count, at.day_count);
    EXPECT_EQ(digest(game.world, game.world.record.digest_kind), at.digest);
    EXPECT_EQ(group_led_by(game.world, 1).has_value(), true);
    EXPECT_EQ(game.main_window->windowTitle().indexOf("replay"), -1);
    // The record holds the orders up to that day, and takes new ones.
    size_t before = 0;
    for (const RecordedOrder& entry : recording.orders) before += entry.day_count <= at.day_count;
    EXPECT_EQ(game.world.record.entries().size(), before);
    pulse_days(2);
    EXPECT_GE(game.world.today.day_count, at.day_count + 2);
    alerts.texts.clear();
    game.desktop.services.post_message(WindowId::main_window, Message(code::game_speed));
    settle();
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_EQ(open_windows<SpeedWindow>(), 1);
}

}  // namespace
}  // namespace kestrova
