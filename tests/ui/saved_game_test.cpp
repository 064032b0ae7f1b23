#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "app/desktop_game.h"
#include "app/world_json.h"
#include "dialogs/choose_window.h"
#include "dialogs/order_window.h"
#include "dialogs/speed_window.h"
#include "map/map_view.h"
#include "platform/saved_games.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/history_view.h"
#include "ui/main_window.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::open_windows;
using testing::settle;

// The file panel on screen, answered with that path.
void answer_panel(const QString& path) {
    QFileDialog* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) panel = d;
    ASSERT_NE(panel, nullptr) << "no file panel is open";
    // Typed into its name field, as a player would; the panel's own list
    // of the folder fills in later.
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog*>(panel)->accept();  // as its Save or Open button does
    ASSERT_FALSE(panel->isVisible()) << "the panel did not take " << path.toStdString();
    settle();
}

// A game started as a player would, with its clock held so that the test
// steps it; the saved-games folder in a folder of the test's own.
class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
        auto* flags = game.choose_window->findChild<QWidget*>("flag_view");
        QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));  // the second group
        QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"),
                          Qt::LeftButton);
        settle();
    }
    ~SavedGameTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    void play(int steps) {
        for (int i = 0; i < steps; ++i) game.running.step();
    }
    std::string world_json() const {
        std::ostringstream out;
        write_world_json(out, game.world);
        return out.str();
    }
    void send(const char (&code)[5]) {
        post_message(game.main_window.get(), four_cc(code));
        settle();
    }
    day& today() { return game.world.today; }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_F(SavedGameTest, ASavedGameLoadedPlaysOnExactlyAsWithoutABreak) {
    ASSERT_EQ(today().playing, 1);
    play(40);
    today().level = 0;
    today().log_resistance = 0;
    send("drat");
    today().selected_country = 5;
    game.world.groups[game.world.countries[5]->group]->player = 1;
    send("btor");
    ASSERT_EQ(open_windows<SpeedWindow>() + open_windows<OrderWindow>(), 2);

    // The log takes what has been reported; the window's own pulse then
    // finds nothing more to add until play goes on.
    game.main_window->history_view().Pulse();
    const QString saved_log = game.main_window->history_view().toPlainText();
    ASSERT_FALSE(saved_log.isEmpty());
    const QString file = saved_games_folder() + "/war";
    send("save");
    answer_panel(file);
    ASSERT_TRUE(QFile::exists(file + ".kestrova")) << "the suffix is added";
    EXPECT_EQ(alerts.texts.back(), "war.kestrova");
    EXPECT_EQ(alerts.buttons_shown.back(), std::vector<std::string>{"Alors?"});
    const std::string saved_date = date_text(today());

    play(60);
    const std::string unbroken = world_json();

    today().level = 2;
    alerts.answers = {1};  // leave the game in progress
    send("load");
    EXPECT_EQ(alerts.texts.back(), "Leave the game in progress and load another one?");
    answer_panel(file + ".kestrova");
    EXPECT_EQ(open_windows<SpeedWindow>() + open_windows<OrderWindow>(), 0);
    EXPECT_EQ(alerts.texts.back(), "File name: war.kestrova\nName: United States");
    EXPECT_EQ(date_text(today()), saved_date);
    EXPECT_EQ(today().level, 0);
    EXPECT_EQ(game.main_window->history_view().toPlainText(), saved_log);
    const Group& leader = *game.world.groups[1];
    EXPECT_EQ(game.main_window->windowTitle().toStdString(), "QV - playing with " + leader.name);

    play(60);
    EXPECT_EQ(world_json(), unbroken);
}

TEST_F(SavedGameTest, ADamagedFileIsRefusedAndTheGameGoesOnUntouched) {
    play(10);
    const QString file = saved_games_folder() + "/bad.kestrova";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Kvms not really a saved game");
    }
    const std::string before = world_json();
    alerts.answers = {1};
    send("load");
    answer_panel(file);
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_EQ(alerts.texts.back().rfind("Erreur de chargement", 0), 0u) << alerts.texts.back();
    EXPECT_EQ(world_json(), before);
    EXPECT_EQ(today().playing, 1);
}

TEST_F(SavedGameTest, LoadingFromTheStartDialogTakesUpTheSavedWar) {
    play(20);
    const QString war = saved_games_folder() + "/war.kestrova";
    ASSERT_TRUE(game.save_to(war.toStdString()));
    const std::string saved = world_json();
    alerts.answers = {1};
    send("gmrs");  // a new game: the start dialog is up again
    ASSERT_TRUE(game.choose_window);
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("load_button"), Qt::LeftButton);
    settle();
    answer_panel(war);
    EXPECT_FALSE(game.choose_window) << "the start dialog goes once a war is loaded";
    EXPECT_EQ(world_json(), saved);
    EXPECT_EQ(today().playing, 1);
}

TEST_F(SavedGameTest, AGameSavedBeforeTheChoiceAsksForALeaderAgain) {
    alerts.answers = {1};
    send("gmrs");
    const QString fresh = saved_games_folder() + "/fresh.kestrova";
    ASSERT_TRUE(game.save_to(fresh.toStdString()));
    ASSERT_TRUE(game.load_from(fresh.toStdString()));
    EXPECT_TRUE(game.choose_window && game.choose_window->isVisible());
    EXPECT_EQ(today().paused, 1);
}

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
    set_alert_hook([](const std::string&, const std::vector<std::string>&) { return 0; });
    ASSERT_TRUE(game.load_from(file.toStdString()));
    EXPECT_EQ(world_json(), chosen_at);
}

TEST_F(SavedGameTest, CancellingTheLoadQuestionOpensNoPanel) {
    alerts.answers = {0};
    send("load");
    EXPECT_EQ(open_windows<QFileDialog>(), 0);
}

TEST_F(SavedGameTest, ANewGameStartsOverKeepingTheLevelAndTheNumbersDrawn) {
    play(30);
    today().level = 0;
    today().pulses_per_day = 2;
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
    game.main_window->history_view().Pulse();
    EXPECT_TRUE(
        game.main_window->history_view().toPlainText().contains("The day it all started..."));
}

TEST_F(SavedGameTest, EachNewYearSavesItselfKeepingTheThreeNewest) {
    for (int year = 0; year < 4; ++year) {
        today().month = 12;
        today().month_length = 31;
        today().day_of_month = 31;
        today().pulse_countdown = 0;
        game.clock_pulse();
    }
    QStringList autosaves =
        QDir(autosaves_folder()).entryList({"autosave-*.kestrova"}, QDir::Files, QDir::Name);
    EXPECT_EQ(autosaves, (QStringList{"autosave-2068.kestrova", "autosave-2069.kestrova",
                                      "autosave-2070.kestrova"}));

    game.desktop.autosave = false;
    today().month = 12;
    today().day_of_month = 31;
    today().pulse_countdown = 0;
    game.clock_pulse();
    EXPECT_FALSE(QFile::exists(autosave_path(2071)));
}

TEST_F(SavedGameTest, SaveInTheQuitQuestionSavesThenQuits) {
    const QString file = saved_games_folder() + "/last.kestrova";
    alerts.answers = {2};
    QTimer::singleShot(0, [&] { answer_panel(file); });
    EXPECT_TRUE(game.QuitRequested());
    EXPECT_TRUE(QFile::exists(file));

    alerts.answers = {2};
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) d->reject();
    });
    EXPECT_FALSE(game.QuitRequested());  // a cancelled panel goes back to the game
}

}  // namespace
}  // namespace kestrova
