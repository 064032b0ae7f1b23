/*
 * Opens the game's dialogs over a real main window and checks who owns them, when they are
 * destroyed and whether the information panel keeps up with them. The fixture builds a paused game
 * led by player 1, and the tests reach windows by object name through its click and type helpers.
 * Each helper settles the event loop before returning, so queued work is finished when an
 * expectation runs. Two parameterised suites cover ownership of each window kind and the panel
 * line changed by each action, while single tests cover closing order and the map's send request.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/color_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "editor/edit_window.h"
#include "map_view/map_view.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/info_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::settle;

// The real main window on the default world, paused, with Portugal selected
// and led by player 1: the dialogs open over it as in a game.
class MainWindowDialogsTest : public ::testing::Test {
public:
    MainWindowDialogsTest() {
        // The dialogs are constructed from the desktop with no parent argument, so the main window
        // is registered here before a test opens one.
        game.desktop.services.set_window(WindowId::main_window, main.get());
        game.desktop.selection.selected_country = 2;
        game.desktop.selection.selected_group = home().group;
        today().playing = 1;
        today().paused = 1;
        // The selected country's group gets the same player number as today's playing value, so
        // orders given from the dialogs come from the group's leader.
        game.world.groups[home().group]->player = 1;
        main->resize(900, 700);
        main->show();
        settle();
    }
    ~MainWindowDialogsTest() override {
        // Resetting by hand, rather than leaving it to member destruction, lets the settle that
        // follows handle events left by the teardown while the game and the alert recorder still
        // exist.
        main.reset();
        settle();
    }

    day& today() { return game.world.today; }
    Country& home() { return *game.world.countries[2]; }
    Country& other() { return *game.world.countries[3]; }
    // The label is looked up by object name and dereferenced at once, so the name must belong to a
    // label inside the information panel.
    QString panel(const char* label) {
        return main->info_view().findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    static void click(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        settle();
    }
    static void type(QWidget* window, const char* field, const QString& text) {
        QLineEdit* edit = window->findChild<QLineEdit*>(QString::fromLatin1(field));
        // Committed as when the player leaves the field (Enter would press
        // the window's default button too).
        edit->setText(text);
        // Setting text from code does not make a line edit emit this signal, so it is emitted by
        // hand for the window to see a finished edit.
        emit edit->editingFinished();
        settle();
    }

    DesktopWorld game;
    AlertRecorder alerts;
    // Declared after the game because its initialiser uses the desktop and raster, and members are
    // built in declaration order.
    std::unique_ptr<MainWindow> main = std::make_unique<MainWindow>(game.desktop, *game.raster);
};

struct OwnerCase {
    const char* name;
    // The window is created inside the test body, once the fixture's main window is registered,
    // and the caller takes over the returned pointer.
    std::function<QWidget*(Desktop&, World&)> open;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of raw bytes.
void PrintTo(const OwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowOwnerTest : public MainWindowDialogsTest,
                        public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(WindowOwnerTest, OpensAsAWindowOfItsOwnAboveTheMainWindow) {
    today().editing = 1;
    // The guarded pointer turns null if the window deletes itself while events settle, so the
    // assertion below fails cleanly instead of touching freed memory.
    QPointer<QWidget> w = GetParam().open(game.desktop, game.world);
    w->show();
    settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), main.get());
    EXPECT_TRUE(w->isWindow());
    // A widget has a native window handle only once it has been created for display, hence the
    // check after show and before the transient parent is read.
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), main->windowHandle());
    delete w.data();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowOwnerTest,
    ::testing::Values(
        OwnerCase{"Buy", [](Desktop& d, World& w) { return new BuyWindow(d, *w.countries[2]); }},
        OwnerCase{"Orders",
                  [](Desktop& d, World& w) { return new OrderWindow(d, *w.countries[2]); }},
        OwnerCase{"Send",
                  [](Desktop& d, World& w) {
                      return new SendWindow(d, *w.countries[2], *w.countries[3]);
                  }},
        OwnerCase{"Speed", [](Desktop& d, World&) { return new SpeedWindow(d); }},
        OwnerCase{"Colour", [](Desktop& d, World& w) { return new ColorWindow(d, *w.groups[0]); }},
        OwnerCase{"Choose", [](Desktop& d, World&) { return new ChooseWindow(d); }},
        OwnerCase{"Editor", [](Desktop& d, World&) { return new EditWindow(d); }},
        OwnerCase{"GroupEditor", [](Desktop& d, World&) { return new EditGrpWindow(d); }},
        OwnerCase{"PoliticEditor", [](Desktop& d, World&) { return new EditPolWindow(d); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowDialogsTest, WindowsClosedFirstOrStillOpenGoOnceWithTheMainWindow) {
    // Guarded pointers let the test see each deletion, since they become null when their object is
    // destroyed.
    QPointer<BuyWindow> closed = new BuyWindow(game.desktop, home());
    closed->show();
    QPointer<OrderWindow> orders = new OrderWindow(game.desktop, home());
    orders->show();
    QPointer<SpeedWindow> speed = new SpeedWindow(game.desktop);
    speed->show();
    today().editing = 1;
    QPointer<EditWindow> editor = new EditWindow(game.desktop);
    editor->show();
    settle();

    // Deleted on close, before its owner goes.
    closed->close();
    // Closing only requests the deletion; the pointer is checked after the event loop has had its
    // turn.
    settle();
    EXPECT_FALSE(closed);

    // Three windows are still open here, and destroying their owner must take them along. The one
    // already closed must not be deleted a second time.
    main.reset();
    settle();
    EXPECT_FALSE(orders);
    EXPECT_FALSE(speed);
    EXPECT_FALSE(editor);
    // The editor's closing steps ran: the clock may go again.
    EXPECT_EQ(today().editing, 0);
}

// The map view asks its owner for the send dialog; the main window opens one
// for the pair the drag joined.
TEST_F(MainWindowDialogsTest, TheMapViewsSendRequestOpensASendWindowForThePair) {
    ASSERT_TRUE(main->map_view().open_send);
    main->map_view().open_send(home(), other());
    settle();
    // The callback hands back no window, so the new dialog is searched for among the application's
    // top-level widgets; exactly one must be found.
    std::vector<SendWindow*> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* send = dynamic_cast<SendWindow*>(w)) opened.push_back(send);
    ASSERT_EQ(opened.size(), 1u);
    const QString wanted = QStringLiteral("Send troops to ") + QString::fromStdString(other().name);
    bool names_the_target = false;
    for (QLabel* label : opened[0]->findChildren<QLabel*>())
        names_the_target = names_the_target || label->text() == wanted;
    EXPECT_TRUE(names_the_target);
    EXPECT_NE(opened[0]->findChild<QLineEdit*>("infantry"), nullptr);
    delete opened[0];
}

// What the player does in a window while the clock stands, and the panel's
// line that must show the result at once.
struct FollowCase {
    const char* name;
    // The action receives the whole fixture, whose members are public so that free functions and
    // lambdas can use its helpers.
    std::function<void(MainWindowDialogsTest&)> act;
    const char* label;
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelFollowTest : public MainWindowDialogsTest,
                        public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PanelFollowTest, ThePanelShowsTheNewFiguresAtOnceWhilePaused) {
    const FollowCase& k = GetParam();
    home().money = 1000;
    home().infantry = 5000;
    home().tank = 7;
    // The figures above were written straight into the country, so the panel is refreshed by hand
    // to give a true starting text.
    main->info_view().UpdateCountryInfo();
    const QString before = panel(k.label);
    k.act(*this);
    const QString now = panel(k.label);
    // What a refresh shows: the new figure.
    main->info_view().UpdateCountryInfo();
    // Guards against an empty pass: if the action changed nothing, the old, current and refreshed
    // texts would all agree and the next check would prove nothing.
    ASSERT_NE(panel(k.label), before);
    EXPECT_EQ(now, panel(k.label));
}

// Shared by two cases, one watching the tank line and the other the money line of the same
// purchase.
void buy_two_tanks(MainWindowDialogsTest& t) {
    auto* w = new BuyWindow(t.game.desktop, t.home());
    w->show();
    t.type(w, "tanks", "2");
    t.click(w, "buy");
}

INSTANTIATE_TEST_SUITE_P(
    Commits, PanelFollowTest,
    ::testing::Values(FollowCase{"BuyTanks", buy_two_tanks, "tank"},
                      FollowCase{"BuyPaysFromTheTreasury", buy_two_tanks, "money"},
                      FollowCase{"SendInfantry",
                                 [](MainWindowDialogsTest& t) {
                                     auto* w = new SendWindow(t.game.desktop, t.home(), t.other());
                                     w->show();
                                     // No amount is typed, so the window sends the values its
                                     // fields opened with.
                                     t.click(w, "send");
                                 },
                                 "infantry"},
                      FollowCase{"OrdersTax",
                                 [](MainWindowDialogsTest& t) {
                                     auto* w = new OrderWindow(t.game.desktop, t.home());
                                     w->show();
                                     // The order changes the tax rate, yet the case watches the
                                     // money line, which therefore has to reflect the rate as well
                                     // as the treasury.
                                     t.type(w, "tax", "37");
                                 },
                                 "money"},
                      FollowCase{"EditorAddsAGroup",
                                 [](MainWindowDialogsTest& t) {
                                     // Editing is switched on before the editor is built, as in
                                     // the closing test above.
                                     t.today().editing = 1;
                                     auto* w = new EditWindow(t.game.desktop);
                                     w->show();
                                     settle();
                                     t.click(w, "add_group");
                                 },
                                 "grp"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
