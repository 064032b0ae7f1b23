/*
 * Drives the main window with keys, clicks and menu items, then checks the game's state, the
 * dialogs that opened and the four-character codes of the messages posted. Much of the window's
 * work is done by messages it posts, so an action is followed by settle() before its result is
 * read. PostRecorder notes the codes, and AlertRecorder collects alerts and answers them from a
 * prepared list. The fixture builds a fresh world and window for each test and closes leftover
 * dialogs at its end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>

#include "dialogs/buy_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "simulation/command.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/info_view.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::open_windows;
using testing::PostRecorder;
using testing::settle;

void close_dialogs() {
    // topLevelWidgets() returns a list of its own, so closing windows does not disturb the loop.
    // Windows that are not a QDialog are left open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w)) w->close();
    QApplication::processEvents();
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        log.watch(&window);
        // Registered with the desktop's services, through which other code finds the main window
        // by its id.
        game.desktop.services.set_window(WindowId::main_window, &window);
        window.resize(800, 600);
        window.show();
        settle();
    }
    // Runs before the members go, so no dialog outlives the window and the world it was opened on.
    ~MainWindowTest() override { close_dialogs(); }

    // Sends the key straight to the window, whatever has the focus. Afterwards last holds the
    // codes posted since this press and none from before it.
    void key(Qt::Key k, const QString& text = {}) {
        const size_t start = log.codes.size();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(&window, &press);
        settle();
        last = log.after(start);
    }
    // Matches the shown texts exactly and looks one level deep; gives null if there is no such
    // item. An item that changes its text has to be fetched before it does.
    QAction* menu_item(const QString& menu, const QString& item) {
        for (QAction* m : window.menuBar()->actions())
            if (m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->text() == item) return a;
        return nullptr;
    }
    day& today() { return game.world.today; }

    // The order matters: the window refers to the world's desktop and raster, and members are
    // destroyed in reverse, so the window goes before the world.
    DesktopWorld game;
    MainWindow window{game.desktop, *game.raster};
    PostRecorder log;
    std::vector<uint32_t> last;
};

TEST_F(MainWindowTest, TabAndHomeCycleTheCountriesAndWrap) {
    struct Case {
        Qt::Key key;
        uint8_t from, to;
    };
    // The 157 countries are numbered 2 to 158: Tab goes from 158 back to 2, and Home from 2 back
    // to 158.
    const Case cases[] = {
        {Qt::Key_Tab, 2, 3}, {Qt::Key_Tab, 158, 2}, {Qt::Key_Home, 3, 2}, {Qt::Key_Home, 2, 158}};
    for (const Case& c : cases) {
        game.desktop.selection.selected_country = c.from;
        key(c.key, c.key == Qt::Key_Tab ? "\t" : "");
        EXPECT_EQ(game.desktop.selection.selected_country, c.to) << int(c.from);
        const uint32_t cycle = c.key == Qt::Key_Tab ? four_cc("ctnx") : four_cc("ctpv");
        // The order counts too: first the step itself, then the two codes that follow from it.
        EXPECT_EQ(last, (std::vector<uint32_t>{cycle, four_cc("shsl"), four_cc("dwif")}));
    }
}

TEST_F(MainWindowTest, TabReachesTheWindowEvenWhenAButtonHasTheFocus) {
    auto* buy = window.findChild<QWidget*>("BUY");
    ASSERT_NE(buy, nullptr);
    game.world.groups[game.world.countries[2]->group]->player = 1;
    window.info_view().UpdateCountryInfo();
    buy->setFocus();
    game.desktop.selection.selected_country = 2;
    // Sent to the button and not through key(). Qt would normally spend a Tab on moving the focus
    // to the next control; here it has to step the country from 2 to 3.
    QTest::keyClick(buy, Qt::Key_Tab);
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, 3);
}

TEST_F(MainWindowTest, ClosingADialogLeavesTheSelectionAlone) {
    game.world.groups[game.world.countries[4]->group]->player = 1;
    window.info_view().UpdateCountryInfo();
    window.findChild<QWidget*>("BUY")->setFocus();
    game.desktop.selection.selected_country = 4;
    key(Qt::Key_B, "b");
    ASSERT_EQ(open_windows<BuyWindow>(), 1);
    // Neither the closing nor the focus coming back to the button may count as a step to another
    // country.
    close_dialogs();
    settle();
    EXPECT_EQ(game.desktop.selection.selected_country, 4);
}

TEST_F(MainWindowTest, BuyAndOrdersOpenForAPlayersCountryAndBeepForTheComputers) {
    AlertRecorder alerts;
    game.desktop.selection.selected_country = 4;  // France, group 6
    key(Qt::Key_B, "b");
    key(Qt::Key_O, "o");
    // One beep for each refused key. The codes checked below are those of the O press alone, since
    // key() starts afresh each time.
    EXPECT_EQ(alerts.beeps, 2);
    EXPECT_EQ(open_windows<BuyWindow>() + open_windows<OrderWindow>(), 0);
    EXPECT_EQ(last, (std::vector<uint32_t>{four_cc("btor"), four_cc("shsl")}));

    // The selection stays the same; giving France's group a player is all it takes for the same
    // keys to open dialogs.
    game.world.groups[6]->player = 1;
    key(Qt::Key_B, "b");
    EXPECT_EQ(open_windows<BuyWindow>(), 1);
    close_dialogs();
    key(Qt::Key_O, "o");
    key(Qt::Key_O, "o");
    EXPECT_EQ(open_windows<OrderWindow>(), 2);  // each press opens a new one
    EXPECT_EQ(alerts.beeps, 2);
}

TEST_F(MainWindowTest, PPausesAndResumesAndSOpensTheSpeedDialog) {
    today().paused = 0;
    key(Qt::Key_P, "p");
    EXPECT_EQ(today().paused, 1);
    key(Qt::Key_P, "p");
    EXPECT_EQ(today().paused, 0);
    key(Qt::Key_S, "s");
    EXPECT_EQ(open_windows<SpeedWindow>(), 1);
    // S posts this one code and nothing else.
    EXPECT_EQ(last, (std::vector<uint32_t>{four_cc("drat")}));
}

TEST_F(MainWindowTest, GamePauseIsACheckableItemThatShowsTheState) {
    QAction* pause = menu_item("Game", "Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isCheckable());
    QMenu* game_menu = nullptr;
    // The menu itself is needed, not just its item, because its aboutToShow signal is sent by hand
    // below. That brings the mark up to date without opening a popup.
    for (QAction* m : window.menuBar()->actions())
        if (m->text() == "Game") game_menu = m->menu();
    ASSERT_NE(game_menu, nullptr);
    today().paused = 0;
    emit game_menu->aboutToShow();
    EXPECT_FALSE(pause->isChecked());
    // The key and the item both pause and resume, and the mark follows.
    key(Qt::Key_P, "p");
    ASSERT_EQ(today().paused, 1);
    EXPECT_TRUE(pause->isChecked());
    // trigger() flips a checkable item's mark by itself, so mark and clock could drift apart; both
    // are checked after each step.
    pause->trigger();
    settle();
    EXPECT_EQ(today().paused, 0);
    EXPECT_FALSE(pause->isChecked());
    pause->trigger();
    settle();
    EXPECT_EQ(today().paused, 1);
    EXPECT_TRUE(pause->isChecked());
    // Stopped by something else (the game's end, the editor): the menu shows it.
    key(Qt::Key_P, "p");
    ASSERT_FALSE(pause->isChecked());
    // Written past the window, so nothing tells the item. The mark is put right when the menu is
    // about to show.
    today().paused = 1;
    emit game_menu->aboutToShow();
    EXPECT_TRUE(pause->isChecked());
}

// A click on the map, the panel or the alerts gives the keys back to the
// window: "p" then pauses instead of typing into the log's search field.
TEST_F(MainWindowTest, AClickOffTheLogsSearchFieldTakesTheKeysBack) {
    window.activateWindow();
    // Qt gives a control the keyboard focus only in an active window, so the test waits for the
    // platform to make it so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit& search = window.log_view().search_field();
    struct Case {
        const char* where;
        QWidget* widget;
        QPoint at;
    };
    MapView& map = window.map_view();
    const Case cases[] = {
        {"map", &map, QPoint(map.width() / 2, map.height() / 2)},
        {"panel", &window.info_view(), QPoint(96, 40)},
        {"alerts", &window.alert_list(), QPoint(20, 20)},
    };
    // Where the platform sends a key: the focused control, else the window.
    const auto type = [&](Qt::Key k) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(to, k);
        settle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        search.clear();
        QTest::mouseClick(&search, Qt::LeftButton, {}, QPoint(10, search.height() / 2));
        ASSERT_TRUE(search.hasFocus());
        type(Qt::Key_X);
        // Shows that the keys really land in the search field before the click that is to take
        // them away.
        ASSERT_EQ(search.text(), "x");
        QTest::mouseClick(c.widget, Qt::LeftButton, {}, c.at);
        settle();
        EXPECT_FALSE(search.hasFocus());
        // Set afresh because the case before left the game paused, and P would then resume it.
        today().paused = 0;
        type(Qt::Key_P);
        // The field still reads "x": the P went to the window and was not typed as well.
        EXPECT_EQ(search.text(), "x");
        EXPECT_EQ(today().paused, 1) << "the key did not reach the window";
        // A click may open something on top, so the next case starts with the dialogs closed and
        // the window active again.
        close_dialogs();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A click in the search field itself keeps it.
    QTest::mouseClick(&search, Qt::LeftButton, {}, QPoint(10, search.height() / 2));
    // The second click meets a field that already has the focus.
    QTest::mouseClick(&search, Qt::LeftButton, {}, QPoint(12, search.height() / 2));
    EXPECT_TRUE(search.hasFocus());
}

TEST_F(MainWindowTest, F1AsksForTheHelpAndUnknownKeysPostNothing) {
    // The code is still listed in last, as the next check shows.
    log.held_back.insert(four_cc("mdoc"));
    key(Qt::Key_F1);
    EXPECT_EQ(last, (std::vector<uint32_t>{four_cc("mdoc")}));
    key(Qt::Key_X, "x");
    EXPECT_TRUE(last.empty());
    key(Qt::Key_F2);
    EXPECT_TRUE(last.empty());
}

TEST_F(MainWindowTest, ResizingSetsTheInformationLinePitch) {
    for (const auto& [height, pitch] : {std::pair{600, 14}, {1024, 26}, {700, 17}}) {
        // Called directly with the size, so the outcome does not depend on what the platform makes
        // of a resize. The width stays the same and the height alone decides the pitch: 14 at 600,
        // 17 at 700.
        window.FrameResized(800, height);
        EXPECT_EQ(game.desktop.state.info_line_height, pitch) << height;
    }
}

TEST_F(MainWindowTest, TheHardestLevelLosesThenAsksToRestart) {
    AlertRecorder alerts;
    int new_games = 0;
    // Counts the requests in place of starting a new game.
    window.new_game = [&] { ++new_games; };
    // Answers are button positions, used in order: 0 for the single "Exit!", then 1 for "Do it".
    alerts.answers = {0, 1};
    QAction* item = menu_item("Level", "Really, really, really, really, really too HARD");
    ASSERT_NE(item, nullptr);
    item->trigger();
    settle();
    ASSERT_EQ(alerts.texts.size(), 2u);
    EXPECT_EQ(alerts.texts[0], "YOU LOSE.\nSorry but you knew it was going to be hard!");
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"Exit!"});
    EXPECT_EQ(alerts.texts[1], "Are you sure you wish to start it all again?");
    EXPECT_EQ(alerts.buttons_shown[1], (std::vector<std::string>{"Cancel", "Do it"}));
    EXPECT_EQ(new_games, 1);
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(menu_item("Level", "Normal")->isChecked());

    // The first answer is again for "Exit!", the second is now "Cancel", so the count below stays
    // at 1.
    alerts.answers = {0, 0};  // "Cancel" this time
    item->trigger();
    settle();
    EXPECT_EQ(new_games, 1);
}

TEST_F(MainWindowTest, AboutNamesTheWorldInPlayAndTheLicence) {
    AlertRecorder alerts;
    QAction* about = menu_item("Help", "About");
    ASSERT_NE(about, nullptr);
    about->trigger();
    settle();
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_NE(alerts.texts[0].find("157 countries, 10 groups, one player."), std::string::npos)
        << alerts.texts[0];
    EXPECT_NE(alerts.texts[0].find("GNU General Public License, version 3 or"), std::string::npos);
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"Fine"});
    // The build's version and the commit of the tree it was built from.
    QProcess git;
    // Asked while the test runs, whereas the window's text holds the commit of the build. The two
    // differ after a commit without a new build, which the failure message hints at.
    git.start("git", {"-C", KESTROVA_SOURCE_DATA "/..", "rev-parse", "--short=12", "HEAD"});
    // False if git cannot be started or the source is not in a repository; "unknown commit" is
    // then expected in the text.
    const bool checkout = git.waitForFinished() && git.exitCode() == 0;
    const std::string commit =
        checkout ? QString::fromUtf8(git.readAllStandardOutput()).trimmed().toStdString()
                 : "unknown commit";
    EXPECT_NE(alerts.texts[0].find("Version " KESTROVA_PROJECT_VERSION " (" + commit + ")"),
              std::string::npos)
        << alerts.texts[0] << "\n(a commit since the last build? build again)";

    game.world.add_group(0, "Newcomers", 10, {}, 0, "");
    // Takes the added group into the range of groups. About counts anew each time it opens, so 10
    // becomes 11.
    today().last_group = 10;
    about->trigger();
    settle();
    ASSERT_EQ(alerts.texts.size(), 2u);
    EXPECT_NE(alerts.texts[1].find("157 countries, 11 groups"), std::string::npos);
}

TEST_F(MainWindowTest, LevelAndOptionItemsSetTheirFlags) {
    // The scale runs downwards: 0 is hard, 1 normal and 2 easy.
    const std::pair<const char*, uint8_t> levels[] = {{"Easy", 2}, {"Hard", 0}, {"Normal", 1}};
    for (const auto& [label, level] : levels) {
        menu_item("Level", label)->trigger();
        settle();
        EXPECT_EQ(today().level, level) << label;
    }
    QAction* log_item = menu_item("Options", "Don't log resistance attacks");
    ASSERT_NE(log_item, nullptr);
    EXPECT_FALSE(log_item->isChecked());
    log_item->trigger();
    settle();
    // The item is worded as a "don't", so the first trigger turns logging off and the second turns
    // it on again.
    EXPECT_EQ(today().log_resistance, 0);
    EXPECT_TRUE(log_item->isChecked());
    log_item->trigger();
    settle();
    EXPECT_EQ(today().log_resistance, 1);
    EXPECT_TRUE(log_item->isChecked());  // the one-item radio menu stays marked
}

// The menus' writes of what the rules read are orders through the one door,
// given by the desktop's player.
TEST_F(MainWindowTest, LevelAndOptionItemsAreOrders) {
    // Orders recorded before this point are skipped, whatever the world's setup has left there.
    const size_t before = game.world.record.entries().size();
    menu_item("Level", "Hard")->trigger();
    settle();
    menu_item("Options", "Don't log resistance attacks")->trigger();
    settle();
    menu_item("Options", "Don't log resistance attacks")->trigger();
    settle();
    std::vector<Order> seen;
    for (size_t i = before; i < game.world.record.entries().size(); ++i) {
        const RecordedOrder& r = game.world.record.entries()[i];
        EXPECT_FALSE(r.refused()) << i;
        seen.push_back(r.order);
    }
    // Each trigger leaves exactly one order, in the order of the clicks. The same item gives false
    // and then true because it switches from the current state.
    const std::vector<Order> expected = {{Giver::player(1), SetLevel{0}},
                                         {Giver::player(1), SetLogResistance{false}},
                                         {Giver::player(1), SetLogResistance{true}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(MainWindowTest, PaintModeRelabelsItsItem) {
    EXPECT_FALSE(window.edit_menu().isEnabled());
    // The pointer is kept because the item's text changes below and a search for the old text
    // would no longer find it.
    QAction* paint = menu_item("Edit", "Paint Mode");
    ASSERT_NE(paint, nullptr);
    // The Edit menu is disabled outside the editor, so the message is delivered directly instead
    // of through its item.
    window.deliver(Message(four_cc("mnpt")));
    EXPECT_EQ(game.desktop.state.paint_mode, 1);
    EXPECT_EQ(paint->text(), "BACK TO SELECT MODE");
    window.deliver(Message(four_cc("mnpt")));
    EXPECT_EQ(game.desktop.state.paint_mode, 0);
    EXPECT_EQ(paint->text(), "Paint mode");
}

TEST_F(MainWindowTest, ClosingTheWindowAsksTheQuitQuestionAndKeepsItOpen) {
    int asked = 0;
    // The window refuses to close and leaves the decision to this callback; the Quit item takes
    // the same way.
    window.quit_request = [&] { ++asked; };
    window.close();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    menu_item("Game", "Quit QVX")->trigger();
    settle();
    EXPECT_EQ(asked, 2);
}

TEST_F(MainWindowTest, ACountryChangingHandsIsRepaintedInItsNewColour) {
    Country& france = *game.world.countries[4];
    // The whole map is painted first and settled, so that afterwards the repaint of France's zone
    // alone can account for the new colour.
    window.deliver(Message(four_cc("refr")));
    settle();  // the posted 'mprc' of the whole map
    france.set_group(3);
    Message refresh(four_cc("mprc"));
    refresh.add_rect("zone", france.zone);
    window.deliver(refresh);
    const Colour c = game.world.groups[3]->colour;
    const auto& bitmap = game.raster->map_bitmap;
    int france_pixels = 0, in_new_colour = 0;
    for (size_t i = 0; i < game.raster->frontier().size(); ++i) {
        // The frontier layer gives the country number of each pixel; the pixels of other countries
        // inside the zone are skipped.
        if (game.raster->frontier()[i] != 4) continue;
        ++france_pixels;
        const uint32_t b = game.raster->bump()[i];
        // The bitmap has four bytes a pixel, with blue at 0, green at 1 and red at 2. Each channel
        // is scaled by the relief's value: 255 gives the group's colour in full, 0 gives black.
        in_new_colour += bitmap[i * 4 + 2] == divide_by_255(c.red * b) &&
                         bitmap[i * 4 + 1] == divide_by_255(c.green * b) &&
                         bitmap[i * 4] == divide_by_255(c.blue * b);
    }
    // Without enough pixels the comparison below would hold even for a map with no France on it.
    EXPECT_GT(france_pixels, 100);
    EXPECT_EQ(in_new_colour, france_pixels);
}

TEST_F(MainWindowTest, EditGameOpensOneEditorThatStopsTheClockUntilItCloses) {
    AlertRecorder alerts;
    // A game the player plays: a watched one has no editor.
    game.world.groups[game.desktop.selection.selected_group]->player = 1;
    // The clock starts out running, so that after closing the editor the test can tell a restored
    // state from one merely left alone.
    today().playing = 1;
    today().paused = 0;
    QAction* edit_game = menu_item("Game", "Edit Game");
    ASSERT_NE(edit_game, nullptr);
    edit_game->trigger();
    settle();
    edit_game->trigger();
    settle();
    EXPECT_EQ(open_windows<EditWindow>(), 1);  // a second one does nothing
    EXPECT_EQ(today().editing, 1);
    EXPECT_EQ(today().paused, 1);
    EXPECT_EQ(today().playing, 0);
    EXPECT_EQ(today().extra_days_per_step, 1);
    EXPECT_TRUE(window.edit_menu().isEnabled());
    EXPECT_EQ(window.windowTitle(), "QV - Editing Scenario");

    // While editing, a press on the top of the panel opens the colour dialog.
    QTest::mouseClick(&window.info_view(), Qt::LeftButton, {}, QPoint(90, 30));
    settle();
    EXPECT_EQ(open_windows<ColorWindow>(), 1);

    // Closing the editor is what ends editing: the clock and the title's Edit menu go back to how
    // they were before.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<EditWindow*>(w)) w->close();
    settle();
    EXPECT_EQ(open_windows<EditWindow>(), 0);
    EXPECT_EQ(today().editing, 0);
    EXPECT_EQ(today().paused, 0);
    EXPECT_EQ(today().playing, 1);
    EXPECT_FALSE(window.edit_menu().isEnabled());
}

TEST_F(MainWindowTest, APanelPressOutsideTheEditorOpensNoColourDialog) {
    QTest::mouseClick(&window.info_view(), Qt::LeftButton, {}, QPoint(90, 30));
    settle();
    EXPECT_EQ(open_windows<ColorWindow>(), 0);
}

TEST_F(MainWindowTest, TheViewMenuZoomsAndPansTheMapWithItsKeysShown) {
    MapView& map = window.map_view();
    const double fit = map.scale();
    // If the fitted scale were 1 already, "Actual Size" and "Fit the World" could not be told
    // apart below.
    ASSERT_LT(fit, 1.0);  // the world fits the 800 x 600 window
    struct Item {
        const char* label;
        QKeySequence key;
    };
    const Item items[] = {{"Zoom In", QKeySequence(Qt::Key_Plus)},
                          {"Zoom Out", QKeySequence(Qt::Key_Minus)},
                          {"Fit the World", QKeySequence(Qt::Key_0)},
                          {"Actual Size (1:1)", QKeySequence(Qt::Key_1)},
                          {"Pan Right", QKeySequence(Qt::Key_Right)}};
    for (const Item& item : items) {
        QAction* action = menu_item("View", item.label);
        ASSERT_TRUE(action) << item.label;
        // An action may have several keys, so the expected one need only be among them.
        EXPECT_TRUE(action->shortcuts().contains(item.key)) << item.label;
    }
    menu_item("View", "Actual Size (1:1)")->trigger();
    EXPECT_EQ(map.scale(), 1.0);
    menu_item("View", "Zoom In")->trigger();
    EXPECT_GT(map.scale(), 1.0);
    menu_item("View", "Zoom Out")->trigger();
    // One step out undoes one step in; the small tolerance allows for rounding in the scale.
    EXPECT_NEAR(map.scale(), 1.0, 1e-9);
    const QPoint before = map.scroll_offset();
    // Panned at a scale near 1:1, where the map is larger than its view and has somewhere to go.
    menu_item("View", "Pan Right")->trigger();
    EXPECT_GT(map.scroll_offset().x(), before.x());
    menu_item("View", "Fit the World")->trigger();
    EXPECT_NEAR(map.scale(), fit, 1e-9);
}

TEST(KeyDownMessageTest, CarriesTheCharacterAndTheKeyCode) {
    struct Case {
        int key;
        QString text;
        int8_t byte;
        int32_t code;
    };
    // A key with a one-byte character goes out in "byte" with code 0. Home has no text and gets
    // 0x01. Function keys have byte 0 and a code one above their number: F1 gives 2 and F3 gives
    // 4. An "é" does not fit one plain character, so both stay 0.
    const Case cases[] = {{Qt::Key_Home, "", 0x01, 0}, {Qt::Key_Tab, "\t", 0x09, 0},
                          {Qt::Key_B, "b", 'b', 0},    {Qt::Key_F1, "", 0, 2},
                          {Qt::Key_F3, "", 0, 4},      {Qt::Key_Eacute, "é", 0, 0}};
    for (const Case& c : cases) {
        const Message m = key_down_message(c.key, c.text, 0);
        EXPECT_EQ(m.what, four_cc("_KYD"));
        EXPECT_EQ(m.find<int8_t>("byte"), c.byte) << c.key;
        EXPECT_EQ(m.find<int32_t>("key"), c.code) << c.key;
        EXPECT_EQ(m.find<int32_t>("modifiers"), 0);
    }
}

}  // namespace
}  // namespace kestrova
