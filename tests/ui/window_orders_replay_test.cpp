// A game played through the real windows with orders of every kind, saved,
// then played again from its record: the history and the dump come back
// byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <sstream>

#include "app/headless_game.h"
#include "app/world_json.h"
#include "desktop/desktop_game.h"
#include "dialogs/buy_window.h"
#include "dialogs/choose_window.h"
#include "dialogs/order_window.h"
#include "dialogs/send_window.h"
#include "dialogs/speed_window.h"
#include "editor/edit_window.h"
#include "map/map_interaction.h"
#include "map_view/map_view.h"
#include "simulation/replay.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/game_archive.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::settle;

template <class T>
T* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

std::string json_of(const World& world) {
    std::ostringstream out;
    write_world_json(out, world);
    return out.str();
}

std::vector<std::string> history_of(const World& world) {
    std::vector<std::string> lines;
    const Chronicle& log = world.today.chronicle;
    for (size_t i = 0; i < log.size(); ++i) lines.emplace_back(log.text(i));
    return lines;
}

class WindowOrdersReplayTest : public ::testing::TestWithParam<int> {
protected:
    WindowOrdersReplayTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(game.start());
        game.clock.stop();
        settle();
    }
    ~WindowOrdersReplayTest() override {
        game.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }
    void send(const char (&code)[5]) {
        post_message(game.main_window.get(), four_cc(code));
        settle();
    }
    void play(int steps) {
        for (int i = 0; i < steps; ++i) game.running.step();
        settle();
    }
    World& world() { return game.world; }
    Desktop& desktop() { return game.desktop; }
    // The player's first country, and an enemy country nearest to it.
    uint8_t own() const {
        const World& w = game.world;
        const uint8_t g = *group_led_by(w, 1);
        for (int i = w.today.first_country; i <= w.today.last_country; ++i)
            if (w.countries[size_t(i)] && w.countries[size_t(i)]->group == g) return uint8_t(i);
        return 0;
    }
    uint8_t nearest_other(uint8_t from) const {
        const World& w = game.world;
        uint8_t best = 0;
        double best_km = 1e18;
        for (int i = w.today.first_country; i <= w.today.last_country; ++i) {
            const Country* c = w.countries[size_t(i)].get();
            if (!c || c->group == w.countries[from]->group) continue;
            const double km = Country::FindDistance(w.countries[from].get(), c);
            if (km < best_km) best_km = km, best = uint8_t(i);
        }
        return best;
    }
    void enter(QWidget* window, const char* field, const char* text) {
        auto* edit = window->findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    void click(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame game;
};

TEST_P(WindowOrdersReplayTest, AGameOfEveryKindOfOrderReplaysByteForByte) {
    const int flag = GetParam();
    // The start dialog: a group chosen by its flag, then Start.
    auto* flags = game.choose_window->findChild<FlagView*>("flag_view");
    ASSERT_NE(flags, nullptr);
    flags->choose(uint8_t(world().today.first_group + flag));
    QTest::mouseClick(game.choose_window->findChild<QPushButton*>("start_button"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(group_led_by(world(), 1));
    play(3);

    // The speed dialog's sliders, the level and the pause from the menus.
    send("drat");
    auto* speed = shown<SpeedWindow>();
    ASSERT_NE(speed, nullptr);
    speed->findChild<QSlider*>("day_length")->setValue(2);
    speed->findChild<QSlider*>("speed_up")->setValue(3);
    settle();
    speed->close();
    send("lvhd");
    send("paus");
    send("paus");
    send("lgim");
    play(2);

    // Buy and the orders, for the selected country of the player.
    const uint8_t home_id = own();
    desktop().selection.selected_country = home_id;
    send("buyt");
    auto* buy = shown<BuyWindow>();
    ASSERT_NE(buy, nullptr);
    auto* infantry = buy->findChild<QLineEdit*>("infantry");
    infantry->setText("100");
    emit infantry->editingFinished();
    settle();
    click(buy, "buy");
    send("btor");
    auto* orders = shown<OrderWindow>();
    ASSERT_NE(orders, nullptr);
    enter(orders, "tax", "25");
    orders->close();
    play(2);

    // A send through the map's own way into the dialog, then a retreat.
    const uint8_t target = nearest_other(home_id);
    game.main_window->map_view().open_send(*world().countries[home_id], *world().countries[target]);
    settle();
    auto* send_window = shown<SendWindow>();
    ASSERT_NE(send_window, nullptr);
    click(send_window, "send");
    // Where the attack comes to a battle, a drag back home calls the troops
    // back (the map's own release and answer); whether it does depends on
    // the war, so the retreat's kind is not required below.
    for (int day = 0; day < 40; ++day) {
        play(1);
        const MapAction back = release_action(world(), target, home_id);
        if (back.kind != MapActionKind::retreat) continue;
        follow_up(world(), desktop().door(), back, 1);
        break;
    }
    play(4);

    // The editor: a country's figure, a new group, a stroke of the brush.
    send("gedt");
    auto* editor = shown<EditWindow>();
    ASSERT_NE(editor, nullptr);
    enter(editor, "population", "123456789");
    click(editor, "add_group");
    desktop().state.paint_mode = 1;
    editor_press(world(), desktop().door(), desktop().selection, nearest_other(home_id), true);
    desktop().state.paint_mode = 0;
    editor->close();
    settle();
    play(20);

    // What the record holds is every kind the windows gave.
    std::set<size_t> kinds;
    for (const RecordedOrder& o : world().record.entries()) kinds.insert(o.order.command.index());
    for (const Command& c : {Command{StartAs{}}, Command{SetSpeed{}}, Command{SetLevel{}},
                             Command{TogglePause{}}, Command{SetLogResistance{}}, Command{Buy{}},
                             Command{SetOrders{}}, Command{SendTroops{}},
                             Command{EnterEditor{}}, Command{EditCountry{}}, Command{AddGroup{}},
                             Command{Paint{}}, Command{LeaveEditor{}}})
        EXPECT_TRUE(kinds.count(c.index())) << "no order of kind " << c.index() << " was given";

    // Saved, loaded back into a fresh game and played again from its start.
    const std::string path = home.filePath("orders.kestrova").toStdString();
    ASSERT_TRUE(game.save_to(path));
    HeadlessGame replayed;
    std::string error;
    ASSERT_TRUE(replayed.load_map(world().today.app_path + "/qvs", error)) << error;
    HeadlessGame saved;
    ASSERT_TRUE(saved.load_map(world().today.app_path + "/qvs", error)) << error;
    ASSERT_TRUE(load_game_file(path, saved.world, error)) << error;
    Replay replay(replayed.world, recording_of(saved.world));
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
    EXPECT_TRUE(replay.agrees()) << divergence_text(*replay.divergence());
    EXPECT_EQ(json_of(replayed.world), json_of(world()));
    EXPECT_EQ(history_of(replayed.world), history_of(world()));
}

// Three games, each led by another group.
INSTANTIATE_TEST_SUITE_P(Groups, WindowOrdersReplayTest, ::testing::Values(1, 3, 5));

}  // namespace
}  // namespace kestrova
