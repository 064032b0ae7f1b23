#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "desktop/desktop_game.h"
#include "dialogs/buy_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "map/map_interaction.h"
#include "map_view/map_view.h"
#include "support/desktop_start.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/alert_list.h"
#include "ui/find_country.h"
#include "ui/log_view.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/group.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::open_windows;
using testing::settle;

// The offscreen platform leaves no window active once a popup or a dialog
// closed; a desktop gives the keys back to the window under them.
void activate(QWidget* window) {
    // A tool window counts as active with its parent: asked by name.
    if (QApplication::activeWindow() == window) return;
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000));
}

template <class T>
T* shown_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

QFileDialog* shown_panel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

double distance(const Country& a, const Country& b) {
    const double ax = (a.zone.left + a.zone.right) / 2.0, ay = (a.zone.top + a.zone.bottom) / 2.0;
    const double bx = (b.zone.left + b.zone.right) / 2.0, by = (b.zone.top + b.zone.bottom) / 2.0;
    return std::hypot(ax - bx, ay - by);
}

// A game started as a player would, the clock held so that the test steps
// it; from then on the player's hands are on the keyboard only.
class KeyboardGameTest : public ::testing::Test {
protected:
    KeyboardGameTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
        testing::start_as_flag(game, 1);
        for (int g = world().today.first_group; g <= world().today.last_group; ++g)
            if (world().groups[size_t(g)] && world().groups[size_t(g)]->player == 1)
                player = uint8_t(g);
    }
    ~KeyboardGameTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    World& world() { return game.world; }
    MainWindow& window() { return *game.main_window; }
    Country& country(uint8_t id) { return *world().countries[id]; }
    uint8_t selected() const { return game.desktop.selection.selected_country; }

    // A key pressed in the main window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        activate(&window());
        QTest::keyClick(&window(), key, modifiers);
        settle();
    }
    // The name typed into the field the last key opened, then Enter.
    void type_name(FindCountry& field, const std::string& name) {
        ASSERT_TRUE(field.isVisible());
        ASSERT_TRUE(field.hasFocus());
        QTest::keyClicks(&field, QString::fromStdString(name));
        QTest::keyClick(&field, Qt::Key_Return);
        settle();
    }
    void select_by_name(const std::string& name) {
        press(Qt::Key_F, Qt::ControlModifier);
        type_name(window().find_field(), name);
    }
    // Replaces a dialog field's text as a player does: all of it selected,
    // the new figure typed.
    static void retype(QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    void play_days(int days) {
        for (int d = 0; d < days; ++d) game.running.step();
        settle();
    }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
    uint8_t player = 0;
};

TEST_F(KeyboardGameTest, AMonthPlayedWithTheKeysAlone) {
    ASSERT_NE(world().groups[player], nullptr);
    // The player's richest country with troops to spare, and the nearest
    // country the map would let it attack.
    uint8_t origin = 0;
    for (int i = world().today.first_country; i <= world().today.last_country; ++i) {
        const Country* c = world().countries[size_t(i)].get();
        if (c && c->group == player && c->infantry >= 4000 &&
            (origin == 0 || c->money > country(origin).money))
            origin = uint8_t(i);
    }
    ASSERT_NE(origin, 0);
    const std::vector<uint8_t> targets = pair_targets(world(), origin, PairUse::send);
    ASSERT_FALSE(targets.empty());
    uint8_t target = targets.front();
    for (const uint8_t t : targets)
        if (country(t).group != player &&
            (country(target).group == player ||
             distance(country(origin), country(t)) < distance(country(origin), country(target))))
            target = t;
    ASSERT_NE(country(target).group, player);

    // Select by name.
    select_by_name(country(origin).name);
    ASSERT_EQ(selected(), origin);

    // Send: t, the target's name, then the send dialog as a drag opens it.
    const int64_t infantry_before = country(origin).infantry;
    press(Qt::Key_T);
    type_name(window().target_field(), country(target).name);
    SendWindow* send = shown_window<SendWindow>();
    ASSERT_NE(send, nullptr) << "no send dialog for " << country(target).name;
    retype(send->findChild<QLineEdit*>("infantry"), "3000");
    QTest::keyClick(send->findChild<QLineEdit*>("infantry"), Qt::Key_Return);
    settle();
    EXPECT_EQ(open_windows<SendWindow>(), 0);
    EXPECT_EQ(country(origin).infantry, infantry_before - 3000);
    EXPECT_EQ(country(origin).target[0], &country(target));
    // As after a drag, the target is selected now.
    EXPECT_EQ(selected(), target);

    // A month on, the wave has arrived and its battle is over, and the
    // treasury has had its month's income.
    const int days = 31;
    play_days(days);
    EXPECT_EQ(country(origin).target[0], nullptr) << "the wave is still under way";
    select_by_name(country(origin).name);
    ASSERT_EQ(selected(), origin);
    ASSERT_GT(country(origin).money, 30);

    // Buy: b, the tanks typed, Enter buys.
    const int32_t money_before = country(origin).money;
    const int64_t tanks_before = country(origin).tank;
    press(Qt::Key_B);
    BuyWindow* buy = shown_window<BuyWindow>();
    ASSERT_NE(buy, nullptr);
    retype(buy->findChild<QLineEdit*>("infantry"), "0");
    QTest::keyClick(buy->findChild<QLineEdit*>("infantry"), Qt::Key_Tab);
    retype(buy->findChild<QLineEdit*>("tanks"), "5");
    QTest::keyClick(buy->findChild<QLineEdit*>("tanks"), Qt::Key_Return);
    settle();
    EXPECT_EQ(open_windows<BuyWindow>(), 0);
    EXPECT_EQ(country(origin).tank, tanks_before + 5);
    EXPECT_EQ(country(origin).money, money_before - 30);

    // Orders: o, the tax typed, the temperature moved with an arrow key.
    const uint8_t temperature = country(origin).climate_temperature;
    press(Qt::Key_O);
    OrderWindow* orders = shown_window<OrderWindow>();
    ASSERT_NE(orders, nullptr);
    retype(orders->findChild<QLineEdit*>("tax"), "37");
    QTest::keyClick(orders->findChild<QLineEdit*>("tax"), Qt::Key_Return);
    auto* slider = orders->findChild<QSlider*>("temperature");
    slider->setFocus();
    QTest::keyClick(slider, temperature < 5 ? Qt::Key_Right : Qt::Key_Left);
    settle();
    EXPECT_EQ(country(origin).tax, 37.0);
    EXPECT_EQ(country(origin).climate_temperature,
              temperature < 5 ? temperature + 1 : temperature - 1);
    orders->close();
    settle();

    // The player's troops fight on in a second country (set up here): the
    // retreat calls them back, the country selected by name, r, the
    // origin's name, "Yes!".
    uint8_t front = 0;
    for (const uint8_t t : targets)
        if (t != target && country(t).group != player && country(t).war == 0) front = t;
    ASSERT_NE(front, 0);
    Country& war_zone = country(front);
    war_zone.war = 1;
    war_zone.attacker_group = player;
    war_zone.attacker[0] = &country(origin);
    war_zone.ennemy_infantry = 2000;
    target = front;
    const int64_t home_infantry = country(origin).infantry;
    select_by_name(country(target).name);
    ASSERT_EQ(selected(), target);
    const size_t alerts_before = alerts.texts.size();
    alerts.answers = {1};
    press(Qt::Key_R);
    type_name(window().target_field(), country(origin).name);
    ASSERT_EQ(alerts.texts.size(), alerts_before + 1);
    EXPECT_EQ(
        alerts.texts.back().rfind("Do you really wish to retreat to " + country(origin).name, 0),
        0u);
    EXPECT_EQ(country(target).ennemy_infantry, 0);
    EXPECT_EQ(country(target).war, 0);
    EXPECT_EQ(country(origin).infantry, home_infantry + 1800);  // a tenth lost on the way

    // Pause: the clock's pulses leave the day alone.
    ASSERT_EQ(world().today.paused, 0);
    press(Qt::Key_P);
    EXPECT_EQ(world().today.paused, 1);
    const int32_t day_count = world().today.day_count;
    for (int i = 0; i < 12; ++i) game.clock_pulse();
    EXPECT_EQ(world().today.day_count, day_count);

    // Save: Ctrl+S, the name typed in the panel, Enter; the file loads back
    // to this very moment.
    const uint64_t saved = digest(world());
    const QString file = home.path() + "/by-keys.kestrova";
    press(Qt::Key_S, Qt::ControlModifier);
    QFileDialog* panel = shown_panel();
    ASSERT_NE(panel, nullptr);
    auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, file);
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    ASSERT_TRUE(QFile::exists(file));
    press(Qt::Key_P);
    play_days(3);
    ASSERT_NE(digest(world()), saved);
    ASSERT_TRUE(game.load_from(file.toStdString()));
    EXPECT_EQ(digest(world()), saved);
    QFile::remove(file);
}

TEST_F(KeyboardGameTest, TheMenusShowTheKeys) {
    struct Case {
        const char* item;
        QKeySequence key;
    };
    const Case cases[] = {
        {"Next Country", QKeySequence(Qt::Key_Tab)},
        {"Previous Country", QKeySequence(Qt::Key_Home)},
        {"Buy Troops...", QKeySequence(Qt::Key_B)},
        {"Orders...", QKeySequence(Qt::Key_O)},
        {"Pause", QKeySequence(Qt::Key_P)},
        {"Set game speed", QKeySequence(Qt::Key_S)},
        {"Documentation...", QKeySequence(Qt::Key_F1)},
        {"Send Troops To...", QKeySequence(Qt::Key_T)},
        {"Retreat To...", QKeySequence(Qt::Key_R)},
        {"Next Own Country", QKeySequence(Qt::Key_N)},
        {"Previous Own Country", QKeySequence(Qt::SHIFT | Qt::Key_N)},
        {"Next Alert", QKeySequence(Qt::Key_A)},
        {"Save Game", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Paint the Selected Country", QKeySequence(Qt::CTRL | Qt::Key_B)},
    };
    std::vector<QAction*> items;
    for (QAction* menu : window().menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions()) items.push_back(a);
    for (const Case& c : cases) {
        QAction* found = nullptr;
        for (QAction* a : items)
            if (a->text() == QString::fromLatin1(c.item)) found = a;
        ASSERT_NE(found, nullptr) << c.item;
        EXPECT_EQ(found->shortcut(), c.key) << c.item;
        EXPECT_EQ(found->shortcutContext(), Qt::WindowShortcut) << c.item;
    }
    // No two items share a key.
    std::vector<QKeySequence> keys;
    for (QAction* a : items)
        if (!a->shortcut().isEmpty()) {
            EXPECT_EQ(std::count(keys.begin(), keys.end(), a->shortcut()), 0)
                << a->shortcut().toString().toStdString();
            keys.push_back(a->shortcut());
        }
}

TEST_F(KeyboardGameTest, LettersTypedInTheWindowsFieldsStayThere) {
    world().today.paused = 0;
    const uint8_t before = selected();
    // The log's search field and the find field take every letter of the
    // window's keys.
    QLineEdit& search = window().log_view().search_field();
    activate(&window());
    search.setFocus();
    QTest::keyClicks(&search, "bopstnar");
    settle();
    EXPECT_EQ(search.text(), "bopstnar");
    press(Qt::Key_F, Qt::ControlModifier);
    FindCountry& find = window().find_field();
    ASSERT_TRUE(find.hasFocus());
    QTest::keyClicks(&find, "spain");
    settle();
    EXPECT_EQ(find.text(), "spain");
    QTest::keyClick(&find, Qt::Key_Escape);
    QTest::keyClick(&find, Qt::Key_Escape);
    settle();
    EXPECT_EQ(world().today.paused, 0);
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(open_windows<BuyWindow>() + open_windows<OrderWindow>() + open_windows<SpeedWindow>(),
              0);
    EXPECT_TRUE(alerts.texts.empty());
    // Out of the fields, the same letters act.
    search.clearFocus();
    press(Qt::Key_P);
    EXPECT_EQ(world().today.paused, 1);
    press(Qt::Key_S);
    EXPECT_EQ(open_windows<SpeedWindow>(), 1);
}

TEST_F(KeyboardGameTest, NAndShiftNCycleThroughThePlayersCountriesOnly) {
    std::vector<uint8_t> own;
    for (int i = world().today.first_country; i <= world().today.last_country; ++i)
        if (world().countries[size_t(i)] && country(uint8_t(i)).group == player)
            own.push_back(uint8_t(i));
    ASSERT_GE(own.size(), 2u);
    // From a country of somebody else's, N goes to the first own one after it.
    uint8_t other = own.front();
    while (country(other).group == player) ++other;
    game.desktop.selection.selected_country = other;
    press(Qt::Key_N);
    const auto after = std::find_if(own.begin(), own.end(), [&](uint8_t c) { return c > other; });
    EXPECT_EQ(selected(), after == own.end() ? own.front() : *after);
    // Forward through all and round.
    game.desktop.selection.selected_country = own.front();
    for (size_t k = 1; k <= own.size(); ++k) {
        press(Qt::Key_N);
        EXPECT_EQ(selected(), own[k % own.size()]) << k;
        EXPECT_EQ(game.desktop.selection.selected_group, player);
    }
    press(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(selected(), own.back());
    press(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(selected(), own[own.size() - 2]);
}

TEST_F(KeyboardGameTest, AGoesToEachUnreadAlertInTurnAndSelectsItsCountry) {
    AlertList& list = window().alert_list();
    // Play until a few alerts came in.
    for (int d = 0; d < 400 && list.count() < 3; ++d) {
        game.running.step();
        if (d % 10 == 0) list.Pulse();
    }
    list.Pulse();
    ASSERT_GE(list.count(), 3);
    const int beeps = alerts.beeps;
    for (int k = 0; k < list.count(); ++k) {
        ASSERT_EQ(list.unread_count(), list.count() - k);
        press(Qt::Key_A);
        EXPECT_EQ(list.list().currentRow(), k);
        if (list.alert(k).country != no_index) {
            EXPECT_EQ(selected(), list.alert(k).country) << k;
        }
    }
    EXPECT_EQ(list.unread_count(), 0);
    EXPECT_EQ(alerts.beeps, beeps);
    // Nothing left to read: a beep, and the selection stays.
    const uint8_t at = selected();
    press(Qt::Key_A);
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_EQ(selected(), at);
}

TEST_F(KeyboardGameTest, TAndRFromACountryThatCannotAskBeepAndOpenNothing) {
    // Somebody else's country at peace: nothing to send from, nothing to
    // retreat from.
    uint8_t other = world().today.first_country;
    while (!world().countries[other] || country(other).group == player || country(other).war == 1)
        ++other;
    game.desktop.selection.selected_country = other;
    const int beeps = alerts.beeps;
    press(Qt::Key_T);
    press(Qt::Key_R);
    EXPECT_EQ(alerts.beeps, beeps + 2);
    EXPECT_FALSE(window().target_field().isVisible());
    // From the player's own, the field offers only what a drag would act on.
    uint8_t own = world().today.first_country;
    while (!world().countries[own] || country(own).group != player) ++own;
    game.desktop.selection.selected_country = own;
    press(Qt::Key_T);
    FindCountry& field = window().target_field();
    ASSERT_TRUE(field.isVisible());
    ASSERT_TRUE(field.offers);
    EXPECT_FALSE(field.offers(own));
    for (int i = world().today.first_country; i <= world().today.last_country; ++i) {
        if (!world().countries[size_t(i)]) continue;
        const MapActionKind kind = release_action(world(), own, uint8_t(i)).kind;
        const bool acts = kind == MapActionKind::send || kind == MapActionKind::other_party ||
                          kind == MapActionKind::four_attacks;
        EXPECT_EQ(field.offers(uint8_t(i)), acts) << country(uint8_t(i)).name;
    }
    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
}

TEST_F(KeyboardGameTest, TheSpeedDialogSaysItsValuesAsTheSlidersMove) {
    press(Qt::Key_S);
    SpeedWindow* speed = shown_window<SpeedWindow>();
    ASSERT_NE(speed, nullptr);
    auto* day_length = speed->findChild<QSlider*>("day_length");
    auto* speed_up = speed->findChild<QSlider*>("speed_up");
    auto* day_length_value = speed->findChild<QLabel*>("day_length_value");
    auto* speed_up_value = speed->findChild<QLabel*>("speed_up_value");
    ASSERT_TRUE(day_length && speed_up && day_length_value && speed_up_value);
    // The defaults: a step every five pulses of half a second, one day each.
    EXPECT_EQ(day_length_value->text().toStdString(), "2.5 s a day");
    EXPECT_EQ(speed_up_value->text().toStdString(), "1 day a step");
    struct Case {
        QSlider* slider;
        Qt::Key key;
        int presses;
        QLabel* label;
        const char* shown;
    };
    const Case cases[] = {
        {day_length, Qt::Key_Right, 1, day_length_value, "3.0 s a day"},
        {day_length, Qt::Key_Home, 1, day_length_value, "1.0 s a day"},
        {day_length, Qt::Key_End, 1, day_length_value, "5.5 s a day"},
        {speed_up, Qt::Key_Right, 1, speed_up_value, "2 days a step"},
        {speed_up, Qt::Key_End, 1, speed_up_value, "100 days a step"},
    };
    for (const Case& c : cases) {
        activate(speed);
        c.slider->setFocus();
        for (int i = 0; i < c.presses; ++i) QTest::keyClick(c.slider, c.key);
        settle();
        EXPECT_EQ(c.label->text().toStdString(), c.shown);
        // A screen reader hears the same as the description of the slider.
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(c.slider);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->text(QAccessible::Description).toStdString(), c.shown);
    }
    // Tab in the dialog moves its focus; the main window's country stays.
    const uint8_t country_before = selected();
    activate(speed);
    day_length->setFocus();
    QTest::keyClick(day_length, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), speed_up);
    EXPECT_EQ(selected(), country_before);
    // The figures shown are the ones stored.
    EXPECT_EQ(world().today.pulses_per_day, 10);
    EXPECT_EQ(world().today.extra_days_per_step, 99);
}

// The editor's buttons and the brush, each by its key.
TEST_F(KeyboardGameTest, TheEditorsButtonsAndTheBrushTakeKeys) {
    // Out of the editor its menu's keys do nothing, as its items.
    press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(game.desktop.state.paint_mode, 0);
    press(Qt::Key_E, Qt::ControlModifier);
    EditWindow* editor = shown_window<EditWindow>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(world().today.editing, 1);
    const auto editor_key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        activate(editor);
        QTest::keyClick(editor, key, modifiers);
        settle();
    };
    const uint8_t first = selected();
    activate(editor);
    editor_key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(selected(), first + 1);
    editor_key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(selected(), first);
    const int groups = world().today.last_group;
    editor_key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(world().today.last_group, groups + 1);
    EXPECT_EQ(country(first).group, groups + 1);  // the new group takes the shown country

    // The brush: paint mode, a country chosen with Ctrl+Page Down (the
    // brush stays the new group), Alt+B paints it.
    const uint8_t brush = uint8_t(groups + 1);
    editor_key(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(game.desktop.state.paint_mode, 1);
    editor_key(Qt::Key_PageDown, Qt::ControlModifier);
    const uint8_t painted = selected();
    ASSERT_NE(painted, first);
    ASSERT_NE(country(painted).group, brush);
    EXPECT_EQ(game.desktop.selection.selected_group, brush);
    editor_key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(country(painted).group, brush);
    // From the main window too: Tab moves on, Ctrl+B paints.
    press(Qt::Key_Tab);
    const uint8_t next = selected();
    ASSERT_NE(country(next).group, brush);
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(country(next).group, brush);
    // Out of paint mode the key paints nothing.
    editor_key(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(game.desktop.state.paint_mode, 0);
    press(Qt::Key_Tab);
    const uint8_t left = selected();
    const uint8_t its_group = country(left).group;
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(country(left).group, its_group);
    // Tab in the editor's select mode shows the country in the form.
    EXPECT_EQ(editor->findChild<QLabel*>("index")->text(), QString::number(left));
    // The form's fields take the letters of the main window's keys, and Tab
    // there goes on to the next field.
    auto* name = editor->findChild<QLineEdit*>("name");
    ASSERT_NE(name, nullptr);
    activate(editor);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Tanspor");
    QTest::keyClick(name, Qt::Key_Tab);
    settle();
    EXPECT_EQ(name->text(), "Tanspor");
    EXPECT_EQ(country(left).name, "Tanspor");
    EXPECT_EQ(selected(), left);
    EXPECT_EQ(QApplication::focusWidget(), editor->findChild<QLineEdit*>("population"));
    EXPECT_EQ(open_windows<BuyWindow>() + open_windows<OrderWindow>() + open_windows<SpeedWindow>(),
              0);
}

}  // namespace
}  // namespace kestrova
