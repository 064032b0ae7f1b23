/*
 * Plays runs of the game one after another and checks what the next run takes over from the last:
 * window, log height, map zoom, options and alert choice. The fixture's run() starts a game
 * through the real desktop code and quit() ends it through the quit question, so values travel
 * from the widgets into the stored settings and back into new widgets. Other tests put values in
 * the store directly, through Settings or raw(), before the first run. That store is the state the
 * runs share, so a game must have been quit, or the values written, before the run that should
 * find them begins.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "map_view/map_view.h"
#include "platform/saved_games.h"
#include "platform/settings.h"
#include "support/desktop_world.h"
#include "support/named_pipe.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/alert_rules.h"
#include "world/country_search.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::settle;

// Opens the stored settings by key, past the Settings class, so a test can plant values under
// single keys such as "window/x". The temporary object writes its changes out when it is
// destroyed, at the end of the statement using it.
QSettings raw() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kestrova", "Kestrova");
}

// Runs of the game one after the other, as a player starts and quits it;
// the saved games in a folder of the test's own.
class RememberedSettingsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the temporary folder already exists when
    // its path goes into the environment. The variable must be set before a game starts.
    RememberedSettingsTest() { qputenv("XDG_DATA_HOME", home.path().toLocal8Bit()); }
    ~RememberedSettingsTest() override { qunsetenv("XDG_DATA_HOME"); }

    // A run started as a player would, its clock held for the test.
    std::unique_ptr<DesktopGame> run() {
        auto game = std::make_unique<DesktopGame>();
        // An EXPECT, since gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(game->start());
        game->clock.stop();
        settle();
        if (game->choose_window) {
            auto* flags = game->choose_window->findChild<QWidget*>("flag_view");
            // The point is in the flag view's own coordinates. A flag is clicked first and the
            // start button second, so the game begins with a country chosen.
            QTest::mouseClick(flags, Qt::LeftButton, {}, QPoint(60, 85));
            QTest::mouseClick(game->choose_window->findChild<QPushButton*>("start_button"),
                              Qt::LeftButton);
            settle();
        }
        return game;
    }
    // "Quit QVX", answered "Quit".
    void quit(DesktopGame& game) {
        int quits = 0;
        game.on_quit = [&] { ++quits; };
        // The answer has to be waiting before quit_request, which asks its question during the
        // call. Answers are button indexes: 1 is "Quit" here, 0 is "Cancel".
        alerts.answers = {1};
        game.main_window->quit_request();
        EXPECT_EQ(quits, 1);
        // The application then closes its windows: no second question.
        const size_t asked = alerts.texts.size();
        QCloseEvent close;
        // sendEvent delivers the event before it returns, so whether the close was accepted can be
        // read on the next line.
        QApplication::sendEvent(game.main_window.get(), &close);
        EXPECT_TRUE(close.isAccepted());
        EXPECT_EQ(alerts.texts.size(), asked);
        game.close_windows();
    }
    static QRect screen_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The scale at which a map of 1160 by 740 fits the view, never enlarged beyond 1. A view of
    // 580 by 740 gives min(0.5, 1, 1) = 0.5; one of 2320 by 1480 gives 1.
    static double fit_scale(const MapView& map) {
        return std::min({map.width() / 1160.0, map.height() / 740.0, 1.0});
    }

    QTemporaryDir home;
    AlertRecorder alerts;
};

TEST_F(RememberedSettingsTest, TheWindowTheLogAndTheZoomComeBackInTheNextRun) {
    const QRect frame(40, 30, 700, 520);
    MapView::Zoom zoom;
    {
        auto game = run();
        MainWindow& window = *game->main_window;
        // The first run starts zoomed to the screen.
        EXPECT_EQ(window.frameGeometry(), screen_area());
        // The window starts maximized, so it must leave that state before it can take and keep a
        // frame of its own.
        window.showNormal();
        window.setGeometry(frame);
        settle();
        window.set_log_height(170);
        MapView& map = window.map_view();
        map.zoom_about(QPointF(map.width() / 2.0, map.height() / 2.0), 3);
        map.pan(-40, 25);
        zoom = map.zoom();
        // A fitted map would come back fitted to the new window, and the scale compared in the
        // second run would then prove nothing.
        ASSERT_FALSE(zoom.fitted);
        quit(*game);
    }
    auto game = run();
    MainWindow& window = *game->main_window;
    EXPECT_EQ(window.geometry(), frame);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.log_height(), 170);
    EXPECT_EQ(window.log_widget()->height(), 170);
    MapView& map = window.map_view();
    EXPECT_DOUBLE_EQ(map.scale(), zoom.scale);
    // The remembered scale, but a started game shows the player's own
    // largest country, wherever the last run looked.
    const MapView::Zoom shown = map.zoom();
    // Finds the group that a player leads; entries may be empty and are skipped. If several had a
    // player, the last would count.
    uint8_t group = 0;
    for (const auto& g : game->world.groups)
        if (g && g->player != 0) group = g->id;
    const auto largest = most_populous_country(game->world, group);
    ASSERT_TRUE(largest.has_value());
    // The centre on show was copied above. Centring on the largest country must leave it where it
    // was, which proves that the start had already centred there.
    map.centre_on_country(*largest);
    EXPECT_NEAR(map.zoom().centre.x(), shown.centre.x(), 1e-6);
    EXPECT_NEAR(map.zoom().centre.y(), shown.centre.y(), 1e-6);
    // The last run's centre must lie more than 1 away in x and y together. Otherwise a start that
    // simply restored the old centre would pass as well.
    EXPECT_GT(
        std::abs(shown.centre.x() - zoom.centre.x()) + std::abs(shown.centre.y() - zoom.centre.y()),
        1);
}

TEST_F(RememberedSettingsTest, ClosingTheWindowAsksBeforeQuittingAndRemembersNothingOnCancel) {
    auto game = run();
    int quits = 0;
    game->on_quit = [&] { ++quits; };
    alerts.answers = {0};  // Cancel
    QCloseEvent close;
    QApplication::sendEvent(game->main_window.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_EQ(alerts.texts.back(),
              "Hey you! Not so fast! Don't you even wish to Save Game before quitting?");
    EXPECT_EQ(quits, 0);
    // The rectangle passed as the only screen reaches 100000 to each side of the origin, so a
    // stored frame could not be turned down for lying off screen. An empty result therefore means
    // that none was stored.
    EXPECT_FALSE(Settings().window_frame(QList<QRect>{QRect(-100000, -100000, 200000, 200000)}));
    game->close_windows();
}

TEST_F(RememberedSettingsTest, AMaximizedWindowComesBackMaximizedAndAFittedMapFitted) {
    {
        auto game = run();
        ASSERT_TRUE(game->main_window->isMaximized());
        game->main_window->map_view().fit();
        quit(*game);
    }
    // Read from the store between the runs, so a failure shows whether saving or restoring went
    // wrong.
    EXPECT_TRUE(Settings().window_maximized());
    auto game = run();
    EXPECT_TRUE(game->main_window->isMaximized());
    EXPECT_EQ(game->main_window->frameGeometry(), screen_area());
    const MapView& map = game->main_window->map_view();
    EXPECT_NEAR(map.scale(), fit_scale(map), 1e-9);
}

// What no longer fits is dropped and starts as the first time; the rest
// comes back.
struct Unfitting {
    const char* name;
    // Spoils the stored settings after the test has written good ones. Each case changes one
    // thing, and the flags below say which of the three parts must then start from its default.
    std::function<void()> write;
    // A part is dropped as a whole: a bad "window/x" discards the good width and height too, and a
    // bad zoom centre discards the good scale.
    bool window_dropped, log_dropped, zoom_dropped;
};

void PrintTo(const Unfitting& c, std::ostream* os) {
    *os << c.name;
}

class RememberedUnfittingTest : public RememberedSettingsTest,
                                public ::testing::WithParamInterface<Unfitting> {};

TEST_P(RememberedUnfittingTest, FallsBackToTheDefaults) {
    const Unfitting& c = GetParam();
    const QRect frame(100, 100, 700, 520);
    {
        Settings s;
        s.set_window(frame, false);
        s.set_log_height(160);
        // The scale of 2 lies above the limit of 1 in fit_scale, so a zoom that was kept cannot be
        // mistaken for one that was dropped and fitted.
        s.set_zoom({2, 500, 300, false});
    }
    c.write();
    auto game = run();
    MainWindow& window = *game->main_window;
    if (c.window_dropped) {
        EXPECT_EQ(window.frameGeometry(), screen_area());
        EXPECT_TRUE(window.isMaximized());
    } else {
        EXPECT_EQ(window.geometry(), frame);
    }
    EXPECT_EQ(window.log_widget()->height(), c.log_dropped ? Settings::default_log_height : 160);
    const MapView& map = window.map_view();
    if (c.zoom_dropped) {
        EXPECT_NEAR(map.scale(), fit_scale(map), 1e-9);
    } else {
        EXPECT_DOUBLE_EQ(map.scale(), 2);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedUnfittingTest,
    ::testing::Values(
        Unfitting{"nothing_wrong", [] {}, false, false, false},
        Unfitting{"window_off_every_screen", [] { raw().setValue("window/x", 30000); }, true, false,
                  false},
        Unfitting{"window_too_small", [] { raw().setValue("window/width", 20); }, true, false,
                  false},
        Unfitting{"zoom_too_close", [] { raw().setValue("zoom/scale", 50.0); }, false, false, true},
        Unfitting{"zoom_too_far", [] { raw().setValue("zoom/scale", 0.05); }, false, false, true},
        Unfitting{"zoom_centre_off_the_map", [] { raw().setValue("zoom/centre_x", 5000.0); }, false,
                  false, true},
        Unfitting{"log_too_high", [] { raw().setValue("layout/log_height", 90000); }, false, true,
                  false},
        Unfitting{"garbage_file",
                  [] {
                      QFile file(Settings().file_name());
                      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                      QByteArray junk;
                      // Gives the same bytes on every run: 11, 48, 85 and so on, wrapping at 256,
                      // so i = 7 gives 270 - 256 = 14. As 37 is odd, each byte value turns up
                      // within the first 256, zero and line breaks included.
                      for (int i = 0; i < 2000; ++i) junk.append(char((i * 37 + 11) & 0xFF));
                      file.write(junk);
                  },
                  true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RememberedSettingsTest, TheOptionsComeBackAndALoadedGamesOwnWin) {
    {
        auto game = run();
        ASSERT_EQ(game->world.today.log_resistance, 1);
        MainWindow& window = *game->main_window;
        for (QAction* a : window.menuBar()->actions())
            if (a->text() == "Options")
                for (QAction* item : a->menu()->actions())
                    if (item->text() == "Don't log resistance attacks" ||
                        item->text() == "Autosave every year")
                        item->trigger();
        window.tooltips_item().trigger();
        window.forecast_item().trigger();
        ASSERT_FALSE(window.map_view().show_forecast);
        // The conquests of the player's countries no longer alert; the
        // resistance, off at first, does.
        std::bitset<alert_kinds> alerts = window.alert_choice();
        ASSERT_TRUE(alerts.test(size_t(AlertKind::own_country_conquered)));
        ASSERT_FALSE(alerts.test(size_t(AlertKind::own_country_resistance)));
        for (QAction* a : window.menuBar()->actions())
            if (a->text() == "Options")
                for (QAction* item : a->menu()->actions())
                    if (item->menu() && item->text() == "Alerts") {
                        // The actions are indexed by AlertKind, so the entries of this menu must
                        // stand in the order of the enum, with no separator among those before the
                        // ones used.
                        const QList<QAction*> kinds = item->menu()->actions();
                        kinds[int(AlertKind::own_country_conquered)]->trigger();
                        kinds[int(AlertKind::own_country_resistance)]->trigger();
                    }
        window.set_minimap_shown(false);
        settle();
        ASSERT_EQ(game->world.today.log_resistance, 0);
        ASSERT_FALSE(game->desktop.autosave);
        quit(*game);
    }
    auto game = run();
    MainWindow& window = *game->main_window;
    // A reference into the game's world, read again after load_from below, so it shows what the
    // loading put there.
    day& today = game->world.today;
    EXPECT_EQ(today.log_resistance, 0);
    EXPECT_FALSE(game->desktop.autosave);
    EXPECT_FALSE(window.tooltips_item().isChecked());
    EXPECT_FALSE(window.map_view().show_tooltips);
    EXPECT_FALSE(window.forecast_item().isChecked());
    EXPECT_FALSE(window.map_view().show_forecast);
    EXPECT_FALSE(window.minimap_shown());
    const std::bitset<alert_kinds> alerts = window.alert_choice();
    EXPECT_FALSE(alerts.test(size_t(AlertKind::own_country_conquered)));
    EXPECT_TRUE(alerts.test(size_t(AlertKind::own_country_resistance)));
    // One kind was switched off and one on, so the total must equal the default count; another
    // kind lost or gained on the way would change it.
    EXPECT_EQ(alerts.count(), default_alert_kinds().count());

    // A game saved with resistance attacks logged keeps logging them when
    // loaded, whatever this desktop remembers.
    today.log_resistance = 1;
    const std::string path = (saved_games_folder() + "/logged.kestrova").toStdString();
    // The folder may not exist yet in the fresh data home; mkpath also succeeds when it does.
    QDir().mkpath(saved_games_folder());
    ASSERT_TRUE(game->save_to(path));
    // Set back to 0 after saving, so that the 1 found after loading can only have come from the
    // saved game.
    today.log_resistance = 0;
    ASSERT_TRUE(game->load_from(path));
    EXPECT_EQ(today.log_resistance, 1);
    // The remembered choice stays for the next game that holds none.
    EXPECT_EQ(Settings().log_resistance(), uint8_t(0));
    game->close_windows();
}

TEST_F(RememberedSettingsTest, ForgettingTheSettingsStartsAsTheFirstTime) {
    {
        Settings s;
        s.set_window(QRect(100, 100, 700, 520), false);
        s.set_log_height(160);
        s.set_show_tooltips(false);
        s.set_show_forecast(false);
        s.set_log_resistance(0);
    }
    // What kestrova --reset-settings does before the game starts.
    Settings::forget_all();
    // Each value written above differs from the one expected below, so any that survived the
    // forgetting would show.
    auto game = run();
    EXPECT_EQ(game->main_window->frameGeometry(), screen_area());
    EXPECT_EQ(game->main_window->log_widget()->height(), Settings::default_log_height);
    EXPECT_TRUE(game->main_window->tooltips_item().isChecked());
    EXPECT_TRUE(game->main_window->forecast_item().isChecked());
    EXPECT_EQ(game->world.today.log_resistance, 1);
}

// A pipe where the settings file should be: the game starts at once from
// the defaults, and quitting leaves the pipe as it was.
TEST_F(RememberedSettingsTest, APipeInPlaceOfTheSettingsNeitherStopsTheStartNorIsWrittenOver) {
    const QString path = Settings().file_name();
    // An ordinary file at this path would keep the pipe from being made, and so would a missing
    // folder, hence the mkpath.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // Opening a named pipe to read normally blocks until something opens it to write, so a game
    // that treated it as a file would hang at the start.
    testing::NamedPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    ::testing::internal::CaptureStderr();
    {
        auto game = run();
        EXPECT_EQ(game->main_window->frameGeometry(), screen_area());
        EXPECT_EQ(game->main_window->log_widget()->height(), Settings::default_log_height);
        quit(*game);
    }
    // Taken after the block, so it holds what was printed during the start, the quitting and the
    // destruction of the game.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(pipe.waited_on()) << "the game waited on the pipe";
    EXPECT_TRUE(pipe.still_a_pipe());
    EXPECT_NE(said.find("kestrova: the settings in '" + path.toStdString() + "' are not read"),
              std::string::npos)
        << said;
}

// However tall the remembered log, the map keeps at least half of the room
// it shares with the log; the log comes back bounded so, and is remembered so.
TEST_F(RememberedSettingsTest, ARememberedLogHeightIsBoundedByTheWindow) {
    // Tries the greatest height the settings allow and one tied to the screen: with 1000 available
    // pixels, 800, which is more than half of any room within that screen.
    for (const int remembered : {Settings::max_log_height, 4 * screen_area().height() / 5}) {
        Settings().set_log_height(remembered);
        auto game = run();
        MainWindow& window = *game->main_window;
        const int room = window.map_log_splitter().height();
        EXPECT_LE(window.log_widget()->height(), room / 2) << remembered;
        EXPECT_LE(window.log_height(), room / 2) << remembered;
        // A third rather than half, which leaves slack for the splitter's handle: in a room of 600
        // the log may take 300 and the map must have at least 200.
        EXPECT_GE(window.map_view().height(), room / 3) << remembered;
        quit(*game);
        // Quitting must have replaced the height written at the top of the loop with the bounded
        // one.
        EXPECT_LE(Settings().log_height(), room / 2) << remembered;
    }
    // A log that fits comes back as it was.
    Settings().set_log_height(220);
    auto game = run();
    // Comes back exactly, as 220 stays within half of any room of 440 or more.
    EXPECT_EQ(game->main_window->log_widget()->height(), 220);
}

}  // namespace
}  // namespace kestrova
