/*
 * Plays the desktop game through its real windows, alerts and file panels to check saving,
 * loading, yearly autosaves, new games and the end of a game. The fixture starts a game with its
 * timer stopped, and a test then moves time itself, either by stepping the simulation or by
 * sending clock pulses. Commands go in as posted messages, and the answers to the questions they
 * raise must be laid down before the message is sent. Whether a game survived is mostly judged by
 * writing the world out as JSON at two moments and comparing the texts.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "app/headless_game.h"
#include "app/world_json.h"
#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "platform/saved_games.h"
#include "simulation/replay.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/editing.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/message_codec.h"
#include "world/save_file.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::open_windows;
using testing::settle;

// The file panel on screen, answered with that path.
void answer_panel(const QString& path) {
    // The failed assertions below leave this helper but not the test that called it, which goes on
    // with the failure recorded.
    QFileDialog* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) panel = d;
    ASSERT_NE(panel, nullptr) << "no file panel is open";
    // Typed into its name field, as a player would; the panel's own list
    // of the folder fills in later.
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // QFileDialog makes accept() protected while QDialog has it public, so the call goes through
    // the base class and still reaches the panel's own override.
    static_cast<QDialog*>(panel)->accept();  // as its Save or Open button does
    // A panel that refuses a name stays open, so being hidden is the sign that the path was taken.
    ASSERT_FALSE(panel->isVisible()) << "the panel did not take " << path.toStdString();
    settle();
}

// The visible file panel, or null.
QFileDialog* shown_panel() {
    // The null result is left for the caller to check, unlike answer_panel(), which records a
    // failure itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Types into the panel's name field until its completion list shows what the
// folder holds (the panel lists the folder in the background).
bool type_until_completed(QFileDialog& panel, const QString& text) {
    auto* name = panel.findChild<QLineEdit*>("fileNameEdit");
    // Without a name field or a completer there is nothing to wait for, so this fails at once
    // instead of going through the rounds.
    if (!name || !name->completer()) return false;
    // At most 100 rounds with a wait of 20 ms after each failed one, so a list that never opens
    // costs about two seconds plus the typing.
    for (int round = 0; round < 100; ++round) {
        name->clear();
        // Real key clicks are needed here: setText() does not count as editing and would not set
        // the completer off. Clearing first makes each round a fresh edit that asks the completer
        // again.
        QTest::keyClicks(name, text);
        if (name->completer()->popup()->isVisible()) return true;
        QTest::qWait(20);
    }
    return false;
}

// A game started as a player would, with its clock held so that the test
// steps it; the saved-games folder in a folder of the test's own.
class SavedGameTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the data folder is redirected after
    // the game object exists but before start().
    SavedGameTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. A failed start is recorded and the lines below still run.
        EXPECT_TRUE(game.start());
        // With the timer stopped no pulse comes in between, so two runs of the same number of
        // steps can be compared exactly.
        game.clock.stop();
        settle();
        auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
        QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));  // the second group
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
    }
    // The windows close while the game, the alert recorder and the temporary folder still exist;
    // the members go only after this body.
    ~SavedGameTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    // Steps the simulation directly and not through clock_pulse(). Tests about pausing or about
    // the turn of the year use the pulse instead.
    void play(int steps) {
        for (int i = 0; i < steps; ++i) game.running.step();
    }
    // Gives the world as one text, so that a single string comparison covers everything the JSON
    // writer puts out.
    std::string world_json() const {
        std::ostringstream out;
        write_world_json(out, game.world);
        return out.str();
    }
    // The parameter is an array of five characters, which is a four-letter literal and its closing
    // null. A code of another length, or a plain pointer, does not compile.
    void send(const char (&code)[5]) {
        post_message(game.main_window.get(), four_cc(code));
        // The message is only queued by the post. Settling here lets it be handled, so that
        // callers can look at the windows it opened on their next line.
        settle();
    }
    // A reference into the live world: tests set the date, the level and the pause through it as
    // well as read them.
    day& today() { return game.world.today; }
    // The log's lines as the player reads them, after the window's pulse.
    QStringList log_lines() {
        LogView& log = game.main_window->log_view();
        log.Pulse();
        QStringList lines;
        for (int row = 0; row < log.model().rowCount(); ++row)
            lines << log.model().data(log.model().index(row), Qt::DisplayRole).toString();
        return lines;
    }
    // The clock's last step of the year: the next pulse starts a new one.
    void end_year() {
        // The month's length is set together with the day because the game may stand in a shorter
        // month. With day 31 of 31 in month 12 and no pulses left to count down, one pulse gives
        // January 1 of the next year.
        today().month = 12;
        today().month_length = 31;
        today().day_of_month = 31;
        today().pulse_countdown = 0;
        game.clock_pulse();
    }
    size_t alerts_starting(const std::string& start) const {
        return size_t(std::count_if(alerts.texts.begin(), alerts.texts.end(),
                                    [&](const std::string& t) { return t.rfind(start, 0) == 0; }));
    }

    // The order of these three matters, as members are destroyed in reverse: the game goes first,
    // then the recorder of its alerts, and last the folder its files are in.
    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

// The same 60 steps are played twice, once straight on from the save and once after loading it.
// Equal worlds at the end mean the file holds all that the coming steps depend on, the state of
// the random numbers included.
TEST_F(SavedGameTest, ASavedGameLoadedPlaysOnExactlyAsWithoutABreak) {
    ASSERT_EQ(today().playing, 1);
    play(40);
    today().level = 0;
    today().log_resistance = 0;
    send("drat");
    // The order window needs a country to act on, so country 5 is selected and its group handed to
    // the player before the message is sent.
    game.desktop.selection.selected_country = 5;
    game.world.groups[game.world.countries[5]->group]->player = 1;
    send("btor");
    // Both windows are open here so that the count of 0 after the load shows that the load closed
    // them.
    ASSERT_EQ(open_windows<SpeedWindow>() + open_windows<OrderWindow>(), 2);

    // The log as it was saved comes back with the load.
    const QStringList saved_log = log_lines();
    ASSERT_FALSE(saved_log.isEmpty());
    // The name is given without a suffix on purpose; the check after the panel expects the file to
    // carry one.
    const QString file = saved_games_folder() + "/war";
    send("save");
    answer_panel(file);
    ASSERT_TRUE(QFile::exists(file + ".kestrova")) << "the suffix is added";
    EXPECT_EQ(alerts.texts.back(), "war.kestrova");
    EXPECT_EQ(alerts.buttons_shown.back(), std::vector<std::string>{"Alors?"});
    const std::string saved_date = date_text(today());

    play(60);
    // This is the world at step 100 without a break, the reference for the reloaded game.
    const std::string unbroken = world_json();

    // Changed after the save, so the level 0 found after the load can only have come from the
    // file.
    today().level = 2;
    alerts.answers = {1};  // leave the game in progress
    send("load");
    EXPECT_EQ(alerts.texts.back(), "Leave the game in progress and load another one?");
    answer_panel(file + ".kestrova");
    EXPECT_EQ(open_windows<SpeedWindow>() + open_windows<OrderWindow>(), 0);
    const Group& leader = *game.world.groups[1];
    // The alert names what was loaded: its date and the player's group.
    EXPECT_EQ(alerts.texts.back(),
              "File name: war.kestrova\nDate: " + saved_date + "\nPlaying with: " + leader.name);
    EXPECT_EQ(alerts.buttons_shown.back(), std::vector<std::string>{"Daube"});
    EXPECT_EQ(date_text(today()), saved_date);
    EXPECT_EQ(today().level, 0);
    EXPECT_EQ(log_lines(), saved_log);
    EXPECT_EQ(game.main_window->windowTitle().toStdString(),
              "QV - playing with " + leader.name + " - game 1");

    // As many steps as were played between the save and the reference; another count would compare
    // two different days.
    play(60);
    EXPECT_EQ(world_json(), unbroken);
}

// The window's game keeps its start from after the warp and the player's
// choice as an order: replayed headless, it reaches the same state. So does
// a new game, whose start is taken once its numbers run on from the last.
TEST_F(SavedGameTest, AGamePlayedInTheWindowReplaysToItsState) {
    play(70);
    const auto replays = [&] {
        // The lambda returns nothing, so a failed assertion inside leaves the lambda alone and the
        // test continues after the call.
        ASSERT_TRUE(game.world.record.start);
        HeadlessGame replayed;
        std::string error;
        // The replaying game loads the map for itself and takes nothing from the window's game but
        // its recording.
        ASSERT_TRUE(replayed.load_map(today().app_path + "/qvs", error)) << error;
        Replay replay(replayed.world, recording_of(game.world));
        ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
        // The text after << is evaluated only when the check fails, so the empty optional is not
        // dereferenced on success. The same holds for the difference below.
        EXPECT_TRUE(replay.agrees()) << divergence_text(*replay.divergence());
        const auto difference = first_difference(replayed.world, game.world);
        EXPECT_EQ(difference, std::nullopt) << difference_text(*difference);
    };
    replays();
    ASSERT_FALSE(game.world.record.entries().empty());
    // The player's choice of a group has to be the first order recorded, or the replay would run
    // the early days with nobody leading.
    EXPECT_TRUE(std::holds_alternative<StartAs>(game.world.record.entries().front().order.command));
    EXPECT_GE(game.world.record.digests().size(), 2u);

    game.new_game();
    settle();
    // Nothing has been stepped since the new game, so the digest kept with its start must still
    // match the world as it stands.
    EXPECT_EQ(game.world.record.start->digest, digest(game.world));
    replays();
}

// Loading junk must fail before anything of the running game is replaced, which the unchanged JSON
// shows.
TEST_F(SavedGameTest, ADamagedFileIsRefusedAndTheGameGoesOnUntouched) {
    play(10);
    const QString file = saved_games_folder() + "/bad.kestrova";
    {
        // The inner block closes the file, and so writes out its buffer, before the game tries to
        // read it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Kvms not really a saved game");
    }
    const std::string before = world_json();
    alerts.answers = {1};
    send("load");
    answer_panel(file);
    ASSERT_FALSE(alerts.texts.empty());
    // rfind() with position 0 can match only at the very beginning, so a result of 0 means that
    // the text starts with these words. The other checks of this form work alike.
    EXPECT_EQ(alerts.texts.back().rfind("Erreur de chargement", 0), 0u) << alerts.texts.back();
    EXPECT_EQ(world_json(), before);
    EXPECT_EQ(today().playing, 1);
}

// The world is written out right after the save and again after the load with no step between, so
// the two texts must be equal at once.
TEST_F(SavedGameTest, LoadingFromTheStartDialogTakesUpTheSavedWar) {
    play(20);
    const QString war = saved_games_folder() + "/war.kestrova";
    ASSERT_TRUE(game.save_to(war.toStdString()));
    const std::string saved = world_json();
    alerts.answers = {1};
    send("gmrs");  // a new game: the start dialog is up again
    // The next line dereferences the dialog, so the test stops here if there is none.
    ASSERT_TRUE(game.choose_window);
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("load_button"), Qt::LeftButton);
    settle();
    answer_panel(war);
    EXPECT_FALSE(game.choose_window) << "the start dialog goes once a war is loaded";
    EXPECT_EQ(world_json(), saved);
    EXPECT_EQ(today().playing, 1);
}

// The yearly autosaves live apart from the player's saves, and both panels
// show both folders among their places.
TEST_F(SavedGameTest, ThePanelsShowTheSavesAndTheAutosaves) {
    for (const char* code : {"load", "save"}) {
        alerts.answers = {1};  // "Leave it" for the load
        // The loop variable is a plain pointer, which send() does not take, so each code is
        // spelled out as a literal.
        if (code == std::string("load"))
            send("load");
        else
            send("save");
        QFileDialog* panel = shown_panel();
        ASSERT_NE(panel, nullptr) << code;
        const QList<QUrl> places = panel->sidebarUrls();
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(saved_games_folder()))) << code;
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(autosaves_folder()))) << code;
        // Only ours: no places of earlier panels, however many were shown.
        EXPECT_EQ(places.size(), 4) << code;
        EXPECT_NE(saved_games_folder(), autosaves_folder());
        // Turned away without a choice, so nothing is saved or loaded and the next round finds no
        // panel still open.
        panel->reject();
        settle();
    }
}

// The save is taken while the start dialog is up and nobody leads yet. Loading it has to bring
// back that same point, with the dialog shown and the clock paused.
TEST_F(SavedGameTest, AGameSavedBeforeTheChoiceAsksForALeaderAgain) {
    alerts.answers = {1};
    send("gmrs");
    const QString fresh = saved_games_folder() + "/fresh.kestrova";
    ASSERT_TRUE(game.save_to(fresh.toStdString()));
    ASSERT_TRUE(game.load_from(fresh.toStdString()));
    EXPECT_TRUE(game.choose_window && game.choose_window->isVisible());
    EXPECT_EQ(today().paused, 1);
}

// The file holds the world after 5 steps, although the alert's hook plays 7 more before save_to()
// returns and leaves the running game at step 12. Loading goes back to step 5.
TEST_F(SavedGameTest, TheGameSavedIsTheOneOfTheMomentTheFileWasChosen) {
    play(5);
    const std::string chosen_at = world_json();
    // The clock goes on while the file name's alert waits.
    set_alert_hook([this](const std::string&, const std::vector<std::string>&) {
        play(7);
        return 0;
    });
    const QString file = saved_games_folder() + "/moment.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    // The load shows an alert too. With the first hook still in place the loaded game would be
    // played on by 7 steps and the comparison would fail.
    set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
    ASSERT_TRUE(game.load_from(file.toStdString()));
    EXPECT_EQ(world_json(), chosen_at);
}

// Answer 0 turns the question down, and the command has to end there.
TEST_F(SavedGameTest, CancellingTheLoadQuestionOpensNoPanel) {
    alerts.answers = {0};
    send("load");
    EXPECT_EQ(open_windows<QFileDialog>(), 0);
}

TEST_F(SavedGameTest, ANewGameStartsOverKeepingTheLevelAndTheNumbersDrawn) {
    play(30);
    today().level = 0;
    today().pulses_per_day = 2;
    // Taken just before the restart: a new game goes on drawing where the last one stopped, so the
    // state must be the same afterwards.
    const GameRng::State numbers = game.world.rng.state();
    alerts.answers = {1};  // "Do it"
    send("gmrs");
    EXPECT_EQ(alerts.texts.back(), "Are you sure you wish to start it all again?");
    EXPECT_EQ(date_text(today()), "January 1, 2066");
    EXPECT_EQ(today().playing, 0);
    EXPECT_EQ(today().paused, 1);
    EXPECT_EQ(today().level, 0);
    EXPECT_EQ(today().pulses_per_day, 2);
    EXPECT_TRUE(game.world.rng.state() == numbers);
    EXPECT_TRUE(game.choose_window && game.choose_window->isVisible());
    EXPECT_EQ(game.world.groups[1]->player, 0);  // nobody leads until the choice
    EXPECT_EQ(game.main_window->windowTitle(), "Kestrova");
    const QStringList lines = log_lines();
    // The entries from the 30 steps played are gone, leaving only the opening line of the new
    // game.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("The day it all started...")) << lines[0].toStdString();
}

// A new game runs on from the last one's numbers, so its number is not
// known; the number typed in the start dialog builds the game again as that
// game, which the title and the save then name.
TEST_F(SavedGameTest, TheNumberGivenInTheStartDialogIsTheGamePlayed) {
    EXPECT_EQ(game.world.game_number, 1u);
    // The checks inside are EXPECTs because this lambda returns a value, which the ASSERT macros
    // do not allow.
    const auto start_as = [&](const QString& number) {
        alerts.answers = {1};  // "Do it"
        send("gmrs");
        EXPECT_EQ(game.world.game_number, 0u);
        EXPECT_EQ(game.main_window->windowTitle(), "Kestrova");
        auto* field = game.choose_window->findChild<QLineEdit*>("game_number");
        EXPECT_EQ(field->text(), "");
        field->setText(number);
        auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
        QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
        EXPECT_EQ(today().playing, 1);
        EXPECT_EQ(date_text(today()), "January 1, 2066");
        // The state is handed back before any step, so two starts can be compared by what their
        // number alone gave them.
        return game.world.rng.state();
    };
    const GameRng::State as_42 = start_as("42");
    EXPECT_EQ(game.world.game_number, 42u);
    const std::string title = game.main_window->windowTitle().toStdString();
    // The leader is found by the player mark and not by a fixed index, since the groups were built
    // again for this number.
    std::string leader;
    for (const auto& group : game.world.groups)
        if (group && group->player == 1) leader = group->name;
    EXPECT_EQ(title, "QV - playing with " + leader + " - game 42");
    play(20);
    const std::string played_42 = world_json();
    const QString file = saved_games_folder() + "/game42.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));

    EXPECT_FALSE(start_as("43") == as_42);
    EXPECT_EQ(game.world.game_number, 43u);
    // The same number, the same game.
    EXPECT_TRUE(start_as("42") == as_42);
    // Again 20 steps, to match the world written out for the first game 42.
    play(20);
    EXPECT_EQ(world_json(), played_42);

    // The restart puts the number back to 0, so the 42 found after the load must have been read
    // from the file.
    alerts.answers = {1};
    send("gmrs");
    set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
    ASSERT_TRUE(game.load_from(file.toStdString()));
    settle();
    EXPECT_EQ(game.world.game_number, 42u);
    EXPECT_EQ(game.main_window->windowTitle().toStdString(), title);
}

// Separates what a new game carries over from what it resets: the clock settings stay as a set,
// while the running countdown and the window's own state return to their defaults.
TEST_F(SavedGameTest, ANewGameKeepsEveryClockSettingAndStartsTheWindowsStateAfresh) {
    play(5);
    const ClockSettings chosen{1, 3, 0, 2};
    today().clock_settings() = chosen;
    today().pulse_countdown = 2;
    // Values other than the defaults are set first, as otherwise the checks below would pass even
    // if nothing were reset.
    game.desktop.state.marker_size = 8;
    game.desktop.state.awaiting_flag_file = 1;
    alerts.answers = {1};
    send("gmrs");
    EXPECT_TRUE(today().clock_settings() == chosen);
    EXPECT_EQ(today().pulse_countdown, 0);
    EXPECT_EQ(game.desktop.state.marker_size, DesktopState{}.marker_size);
    EXPECT_EQ(game.desktop.state.awaiting_flag_file, 0);
    EXPECT_EQ(game.desktop.state.group_editor_open, 0);
}

// Four turns of the year from 2066 save 2067, 2068, 2069 and 2070. Only three files are kept, so
// 2067 is the one that goes.
TEST_F(SavedGameTest, EachNewYearSavesItselfKeepingTheThreeNewest) {
    for (int year = 0; year < 4; ++year) {
        today().month = 12;
        today().month_length = 31;
        today().day_of_month = 31;
        today().pulse_countdown = 0;
        game.clock_pulse();
        // A year that comes while an autosave is still being written is skipped, so each one must
        // be finished before the next turn.
        game.wait_for_autosave();
    }
    // Sorting by name gives the order of the years, since they all have four digits.
    QStringList autosaves =
        QDir(autosaves_folder()).entryList({"autosave-*.kestrova"}, QDir::Files, QDir::Name);
    EXPECT_EQ(autosaves, (QStringList{"autosave-2068.kestrova", "autosave-2069.kestrova",
                                      "autosave-2070.kestrova"}));

    // With autosaving off the next turn of the year reaches 2071, and no file for it may appear.
    game.desktop.autosave = false;
    today().month = 12;
    today().day_of_month = 31;
    today().pulse_countdown = 0;
    game.clock_pulse();
    EXPECT_FALSE(QFile::exists(autosave_path(2071)));
}

// The file is on the disk before its name is shown; a save that fails shows
// only why.
TEST_F(SavedGameTest, ASaveIsWrittenBeforeItsNameIsShownAndAFailureShowsOnlyTheError) {
    const QString file = saved_games_folder() + "/written.kestrova";
    bool there_when_shown = false;
    // This hook takes the recorder's place, so it adds the texts to the list itself. The single
    // "Alors?" button is how it knows the alert that shows the file's name.
    set_alert_hook([&](const std::string& text, const std::vector<std::string>& buttons) {
        alerts.texts.push_back(text);
        if (buttons == std::vector<std::string>{"Alors?"})
            there_when_shown = QFileInfo(file).isFile() && QFileInfo(file).size() > 0;
        return 0;
    });
    ASSERT_TRUE(game.save_to(file.toStdString()));
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"written.kestrova"});
    EXPECT_TRUE(there_when_shown);

    QTemporaryDir scratch;
    const QString not_a_folder = scratch.path() + "/notes.txt";
    QFile notes(not_a_folder);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // Opening and closing leaves an empty ordinary file, which the second path below then wrongly
    // uses as a folder.
    notes.close();
    const std::string unwritable[] = {
        "/proc/kestrova-save.kestrova",                        // a folder no file goes into
        (not_a_folder + "/war.kestrova").toStdString(),        // a file where a folder should be
        (scratch.path() + "/gone/war.kestrova").toStdString()  // a folder that is not there
    };
    for (const std::string& path : unwritable) {
        alerts.texts.clear();
        EXPECT_FALSE(game.save_to(path)) << path;
        // Exactly one alert: the error, without the file's name shown before or after it.
        ASSERT_EQ(alerts.texts.size(), 1u) << path;
        EXPECT_EQ(alerts.texts[0].rfind("Erreur d'enregistrement\n\n", 0), 0u) << alerts.texts[0];
        // Longer than the heading alone, so some reason must follow it.
        EXPECT_GT(alerts.texts[0].size(), std::string("Erreur d'enregistrement\n\n").size());
    }
    // The hook refers to locals of this test, so it is taken away before they go out of scope.
    set_alert_hook({});
}

// The yearly autosave leaves the window while a worker writes it: the game
// plays on meanwhile, the file holds the year as it was when taken, a new
// year that comes while it is still being written saves nothing, and
// quitting waits for it.
TEST_F(SavedGameTest, TheAutosaveIsWrittenAsideHoldingItsMomentAndQuittingWaitsForIt) {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false, writing = false;
    // Runs on the worker's thread while the test goes on in the window's, so both flags are
    // touched only under the mutex.
    game.autosave_write = [&](int fd, const uint8_t* data, size_t size) {
        std::unique_lock lock(mutex);
        writing = true;
        changed.notify_all();
        // Held until the test lets it go; a window thread that waited for
        // it would give up after a while, and the test would say so.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        // The bytes still go to the real file, since the end of the test loads what was written.
        return long(::write(fd, data, size));
    };
    const auto started = std::chrono::steady_clock::now();
    end_year();
    const auto returned = std::chrono::steady_clock::now();
    ASSERT_EQ(today().year, 2067);
    // Nothing is stepped between the pulse and this line, so the text is the moment the autosave
    // took and must come back when it is loaded.
    const std::string taken = world_json();
    EXPECT_TRUE(game.autosave_under_way());
    // The write is held for up to 10 seconds, so a window that waited for it would return after
    // about 10 and miss this limit of 5.
    EXPECT_LT(returned - started, std::chrono::seconds(5)) << "the window waited for the write";
    {
        // Makes sure the worker really is inside the write before the game plays on. The predicate
        // also covers a worker that got there before this wait began.
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return writing; }));
    }
    play(40);  // the game goes on while the file is written
    EXPECT_NE(world_json(), taken);
    end_year();  // 2068 comes while 2067 is still being written: skipped
    ASSERT_EQ(today().year, 2068);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    // Quitting waits for the write under way.
    int quits = 0;
    // Quitting is only counted here, so the game is still there for the checks and the load below.
    game.on_quit = [&] { ++quits; };
    alerts.answers = {1};
    game.main_window->quit_request();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(game.autosave_under_way());
    // The file of 2067 is complete although quitting was asked for during its write, and 2068 left
    // none.
    EXPECT_TRUE(QFileInfo(autosave_path(2067)).isFile());
    EXPECT_FALSE(QFileInfo::exists(autosave_path(2068)));
    EXPECT_EQ(open_windows<QMessageBox>(), 0) << "nothing failed";

    // The replaced writer refers to the mutex and flags of this test, so it is removed before they
    // go.
    game.autosave_write = {};
    game.main_window->quitting = false;
    ASSERT_TRUE(game.load_from(autosave_path(2067).toStdString()));
    EXPECT_EQ(world_json(), taken);
}

TEST_F(SavedGameTest, SaveInTheQuitQuestionSavesThenQuits) {
    const QString file = saved_games_folder() + "/last.kestrova";
    alerts.answers = {2};
    // QuitRequested() does not return until the panel is answered. The answer is therefore queued
    // beforehand and runs from the event loop while the panel is open.
    QTimer::singleShot(0, [&] { answer_panel(file); });
    EXPECT_TRUE(game.QuitRequested());
    EXPECT_TRUE(QFile::exists(file));

    alerts.answers = {2};
    // The second time the panel is cancelled instead, and the game must not quit without the save
    // that was asked for.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) d->reject();
    });
    EXPECT_FALSE(game.QuitRequested());  // a cancelled panel goes back to the game
}

// Loading closes the game's dialogs by going through windows on screen, and the completion list is
// such a window too. Closing it as well would break the panel that owns it.
TEST_F(SavedGameTest, ATypedLoadClosesTheGameWindowsButNotThePanelsCompletionList) {
    const QString war = saved_games_folder() + "/war.kestrova";
    ASSERT_TRUE(game.save_to(war.toStdString()));
    send("drat");
    ASSERT_EQ(open_windows<SpeedWindow>(), 1);

    alerts.answers = {1};
    send("load");
    QFileDialog* panel = shown_panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(type_until_completed(*panel, "wa")) << "the completion list never opened";
    // A QPointer becomes null when its widget is destroyed, so the later check tells whether the
    // list outlived the load.
    QPointer<QWidget> list = panel->findChild<QLineEdit*>("fileNameEdit")->completer()->popup();
    panel->findChild<QLineEdit*>("fileNameEdit")->setText(war);
    static_cast<QDialog*>(panel)->accept();
    settle();
    EXPECT_EQ(open_windows<SpeedWindow>(), 0) << "the game's dialogs close for the load";
    EXPECT_TRUE(list) << "the panel's completion list is the panel's, not the game's";
    EXPECT_EQ(alerts.texts.back().rfind("File name: war.kestrova", 0), 0u);

    // The panel goes on completing, a saved game and then a folder.
    ASSERT_TRUE(game.save_to((saved_games_folder() + "/wartime.kestrova").toStdString()));
    alerts.answers = {1};
    send("load");
    panel = shown_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(type_until_completed(*panel, "war"));
    // The first five characters of the full path, for example "/tmp/" when the folder is below
    // that one, make the panel complete a folder instead of a file.
    EXPECT_TRUE(type_until_completed(*panel, saved_games_folder().left(5)));
    panel->reject();
    settle();
}

// The editor holds the game paused while it is open. A load that fails must neither close it nor
// let go of that pause.
TEST_F(SavedGameTest, ARefusedLoadLeavesTheEditorAndTheClockAsTheyWere) {
    const QString file = saved_games_folder() + "/bad.kestrova";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Kvms not really a saved game");
    }
    send("gedt");
    ASSERT_EQ(open_windows<EditWindow>(), 1);
    EXPECT_FALSE(game.load_from(file.toStdString()));
    settle();
    EXPECT_EQ(alerts.texts.back().rfind("Erreur de chargement", 0), 0u) << alerts.texts.back();
    EXPECT_EQ(open_windows<EditWindow>(), 1);
    EXPECT_EQ(today().editing, 1);
    EXPECT_EQ(today().paused, 1);
}

TEST_F(SavedGameTest, AGameOfANewerArchiveIsRefusedNamingBothVersions) {
    Message newer = *archive_game(game.world);
    // Seven above what this game reads. The alert expected below spells the numbers out, 5 and 5 +
    // 7 = 12, so its text has to change whenever the archive version goes up.
    newer.add_int32("archive_version", game_archive_version + 7);
    const QString file = saved_games_folder() + "/newer.kestrova";
    std::string error;
    // Written straight to the disk and not through save_to(), which would save the running game
    // instead of the altered archive.
    ASSERT_TRUE(write_file_atomically(file.toStdString(), *flatten(newer), error)) << error;
    const std::string before = date_text(today());
    EXPECT_FALSE(game.load_from(file.toStdString()));
    settle();
    EXPECT_EQ(
        alerts.texts.back(),
        "Erreur de chargement\n\nThis game was saved by a newer Kestrova (archive version 12; "
        "this one reads up to 5).");
    EXPECT_EQ(date_text(today()), before);
}

TEST_F(SavedGameTest, TheLoadedGameWaitsWhileTheLoadsAlertsDo) {
    // Longer steps let a few pulses change the date plainly, so a clock that ran on under an alert
    // would be noticed.
    today().extra_days_per_step = 29;
    play(3);
    // Two flags that are nowhere, and one group that never had a flag file.
    game.world.groups[2]->flag_file = "nowhere-a.png";
    game.world.groups[3]->flag_file = "nowhere-b.png";
    game.world.groups[4]->flag_file = "";
    const QString file = saved_games_folder() + "/month.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    const std::string saved_date = date_text(today());
    // Moves the running game past the save, so the saved date seen in the alerts must belong to
    // the loaded game.
    play(2);

    // The clock's timer goes on firing while each alert waits.
    std::vector<std::string> texts, dates;
    set_alert_hook([&](const std::string& text, const std::vector<std::string>&) {
        texts.push_back(text);
        // Twelve pulses are enough to move the date when the clock runs, as the last check of this
        // test shows with the same number.
        for (int i = 0; i < 12; ++i) game.clock_pulse();
        dates.push_back(date_text(today()));
        return 0;
    });
    ASSERT_TRUE(game.load_from(file.toStdString()));
    set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
    // Both missing flags share one alert; one for each would make three.
    ASSERT_EQ(texts.size(), 2u) << "one flag alert, then the load's own";
    for (const std::string& date : dates) EXPECT_EQ(date, saved_date);
    const std::string& flags = texts.front();
    EXPECT_EQ(flags.rfind("For some reason, I could not load bitmap named:", 0), 0u) << flags;
    EXPECT_NE(flags.find(today().data_path("nowhere-a.png")), std::string::npos) << flags;
    EXPECT_NE(flags.find(today().data_path("nowhere-b.png")), std::string::npos) << flags;
    // An empty flag file name would show up as the bare data folder on a line of its own. This
    // looks for it inside the text and the next check at its end.
    EXPECT_EQ(flags.find(today().data_path("") + "\n"), std::string::npos) << flags;
    EXPECT_FALSE(flags.ends_with(today().data_path(""))) << flags;
    // A group without a flag file gets a plain grey flag in place of a picture.
    EXPECT_EQ(game.desktop.flag(4).pixelColor(10, 10), QColor(100, 100, 100));
    EXPECT_EQ(texts.back().rfind("File name: month.kestrova", 0), 0u);

    // Once the player has seen it, the loaded game plays on.
    for (int i = 0; i < 12; ++i) game.clock_pulse();
    EXPECT_NE(date_text(today()), saved_date);
}

// In turn the years fail, fail, succeed and fail. A notice is due for 2067 and 2070 but not for
// 2068, because the good save of 2069 is what makes a failure news again.
TEST_F(SavedGameTest, AFailedAutosaveIsToldOnceInABoxThatLeavesTheClockRunning) {
    const auto notices = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->objectName() == "autosave_notice" &&
                w->isVisible())
                ++n;
        return n;
    };
    const auto close_notices = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "autosave_notice") w->close();
        settle();
    };
    // Where the autosaves of 2067 and 2068 would go, folders stand: the
    // game never writes over anything but a saved game.
    ASSERT_TRUE(QDir().mkpath(autosave_path(2067)));
    // mkpath() makes a folder with the very name the autosave would use, so that year's write
    // cannot succeed.
    ASSERT_TRUE(QDir().mkpath(autosave_path(2068)));
    ASSERT_TRUE(QDir().mkpath(autosave_path(2070)));
    end_year();
    game.wait_for_autosave();
    // Waiting ends the worker's part; settling then lets the window act on the result before the
    // notices are counted.
    settle();
    EXPECT_EQ(notices(), 1);
    close_notices();
    end_year();
    game.wait_for_autosave();
    settle();
    EXPECT_EQ(notices(), 0) << "told once";
    EXPECT_EQ(today().year, 2068) << "the clock goes on";
    end_year();
    game.wait_for_autosave();
    EXPECT_TRUE(QFileInfo(autosave_path(2069)).isFile());
    end_year();
    game.wait_for_autosave();
    settle();
    EXPECT_EQ(notices(), 1) << "a failure after a good autosave is told again";
    EXPECT_TRUE(alerts.texts.empty()) << "no modal alert stops the clock";
    close_notices();
}

TEST_F(SavedGameTest, ANewGameKeepsTheWindowsLayout) {
    game.main_window->resize(1000, 900);
    settle();
    const int16_t pitch = game.desktop.state.info_line_height;
    // The line height follows from the window's height by whole division: at 900 it is (900 - 70)
    // / 36 = 830 / 36 = 23.
    ASSERT_EQ(pitch, (game.main_window->height() - 70) / 36);
    ASSERT_NE(pitch, 13);
    alerts.answers = {1};
    send("gmrs");
    EXPECT_EQ(game.desktop.state.info_line_height, pitch);
}

TEST_F(SavedGameTest, AGameNobodyPlaysOffersTheStartDialog) {
    play(5);
    // A slot of the group list may be empty, so each one is tested before use.
    for (auto& group : game.world.groups)
        if (group) group->player = 0;
    const QString file = saved_games_folder() + "/nobody.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    ASSERT_TRUE(game.load_from(file.toStdString()));
    settle();
    ASSERT_TRUE(game.choose_window && game.choose_window->isVisible());
    EXPECT_EQ(today().paused, 1);
    // The title names no group but keeps the number, which came back with the file.
    EXPECT_EQ(game.main_window->windowTitle().toStdString(), "Kestrova - game 1");
    EXPECT_NE(alerts.texts.back().find("Nobody plays"), std::string::npos) << alerts.texts.back();

    auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
    QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"), Qt::LeftButton);
    settle();
    // Choosing a group in the dialog carries on the loaded game as a played one.
    EXPECT_EQ(today().playing, 1);
    EXPECT_TRUE(game.main_window->windowTitle().startsWith("QV - playing with "));
}

TEST_F(SavedGameTest, AfterALoadTheLogShowsItsNewestEntries) {
    Chronicle& log = today().chronicle;
    for (int i = 0; i < 200; ++i)
        log.record_text(2066, 1, int8_t(1 + i % 28), "report " + std::to_string(i));
    const QString file = saved_games_folder() + "/long.kestrova";
    ASSERT_TRUE(game.save_to(file.toStdString()));
    // The view is moved to the top first, so that standing at the end afterwards can only be the
    // work of the load.
    game.main_window->log_view().list().scrollToTop();
    ASSERT_TRUE(game.load_from(file.toStdString()));
    settle();
    const QScrollBar* bar = game.main_window->log_view().list().verticalScrollBar();
    // Without a range to scroll, top and bottom would be the same place and the next check would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(log_lines().back().endsWith("report 199"));
}

// One group holds the world: the game ends after the load or the editor that
// brought it there, the clock waits while the end alert does, and the alert
// leaves the game paused.
TEST_F(SavedGameTest, AWorldInOneGroupsHandsEndsTheGame) {
    for (const bool by_editor : {false, true}) {
        SCOPED_TRACE(by_editor ? "closing the editor" : "loading");
        std::string date;
        int ends = 0;
        set_alert_hook([&](const std::string& text, const std::vector<std::string>&) {
            // The new game's question has to be accepted for the round to begin; other alerts that
            // are not the conquest get answer 0.
            if (text == "Are you sure you wish to start it all again?") return 1;
            if (text.find(" CONQUERED THE WHOLE WORLD!") == std::string::npos) return 0;
            EXPECT_EQ(text.rfind(game.world.groups[1]->name, 0), 0u) << text;
            ++ends;
            // Stands in for a timer that goes on firing while the alert is open.
            for (int i = 0; i < 12; ++i) game.clock_pulse();
            EXPECT_EQ(date_text(today()), date) << "the clock ran under the end alert";
            return 0;
        });
        // Each round starts from a new game, because the one before left the world conquered and
        // nobody playing.
        send("gmrs");
        QTest::mouseClick(game.choose_window->findChild<QWidget*>("flag_view"), Qt::LeftButton, {},
                          QPoint(60, 85));
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
        ASSERT_EQ(today().playing, 1);
        if (by_editor) send("gedt");
        // The range includes its last number, and a number in it may have no country.
        for (int i = today().first_country; i <= today().last_country; ++i)
            if (Country* c = game.world.countries[size_t(i)].get()) c->set_group(1);
        // The hook compares with this date, so it must be set after the last change to the world
        // and before the close or load that brings up the end alert.
        date = date_text(today());
        if (by_editor) {
            // The editor had paused the game. Clearing that here means the pause found at the end
            // was set by the game's ending.
            today().paused = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (dynamic_cast<EditWindow*>(w)) w->close();
            settle();
        } else {
            const QString file = saved_games_folder() + "/world.kestrova";
            ASSERT_TRUE(game.save_to(file.toStdString()));
            ASSERT_TRUE(game.load_from(file.toStdString()));
        }
        // The hook refers to the date and the count of this round, so it is replaced before they
        // go out of scope.
        set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(today().paused, 1);
        EXPECT_EQ(today().playing, 0);
    }
}

TEST_F(SavedGameTest, TheColourDialogClosesWithTheEditor) {
    send("gedt");
    auto* colours = new ColorWindow(game.desktop, *game.world.groups[1]);
    colours->show();
    ASSERT_EQ(open_windows<ColorWindow>(), 1);
    // Only the editor is closed by hand; the colour dialog has to follow by itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<EditWindow*>(w)) w->close();
    settle();
    EXPECT_EQ(open_windows<ColorWindow>(), 0);
}

TEST_F(SavedGameTest, DeletingThePlayersGroupInTheEditorAsksForANewLeader) {
    send("gedt");
    ASSERT_EQ(delete_group(game.world, 1, game.desktop.selection.selected_country), EditOutcome::done);
    // Makes sure that the deletion really took the leader away, as the dialog below is offered
    // only for want of one.
    for (const auto& group : game.world.groups) ASSERT_FALSE(group && group->player == 1);
    // The choice is asked for when the editor closes and not at the moment of the deletion, so the
    // check comes after this.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<EditWindow*>(w)) w->close();
    settle();
    EXPECT_EQ(game.main_window->windowTitle().toStdString(), "Kestrova - game 1");
    EXPECT_TRUE(game.choose_window && game.choose_window->isVisible());
    EXPECT_EQ(today().paused, 1);
    EXPECT_EQ(today().playing, 0);
}

}  // namespace
}  // namespace kestrova
