#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <sstream>

#include "app/net_session.h"
#include "app/world_json.h"
#include "desktop/desktop_game.h"
#include "dialogs/amount_field.h"
#include "dialogs/choose_window.h"
#include "dialogs/order_window.h"
#include "network/host_dialog.h"
#include "network/lobby_window.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/build_id.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::find_child;
using testing::settle;

// Two games in one process on the loopback, each with its own window: the
// host's and a player's who joins it.
class NetworkGameTest : public ::testing::Test {
protected:
    NetworkGameTest() {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        EXPECT_TRUE(host.start());
        EXPECT_TRUE(guest.start());
        host.clock.stop();
        guest.clock.stop();
        settle();
        const day& today = host.world.today;
        for (int g = today.first_group; g <= today.last_group && groups.size() < 2; ++g)
            if (host.world.groups[size_t(g)]) groups.push_back(uint8_t(g));
    }
    ~NetworkGameTest() override {
        host.close_windows();
        guest.close_windows();
        qunsetenv("XDG_DATA_HOME");
    }

    // Lets both ends talk until done holds; false when it never does.
    bool pump(const std::function<bool()>& done, int rounds = 400) {
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            QTest::qWait(5);
            settle();
        }
        return done();
    }

    // From the start dialog, as a player who has just started the game.
    void host_through_dialog(bool players_use_clock = false) {
        ASSERT_TRUE(host.choose_window);
        QTest::mouseClick(find_child<QPushButton>(host.choose_window.data(), "host_network_button"),
                          Qt::LeftButton);
        settle();
        ASSERT_TRUE(host.host_dialog);
        auto* list = find_child<QListWidget>(host.host_dialog, "groups");
        for (int i = 0; i < list->count(); ++i)
            for (const uint8_t g : groups)
                if (list->item(i)->data(Qt::UserRole).toInt() == g)
                    list->item(i)->setCheckState(Qt::Checked);
        find_child<QLineEdit>(host.host_dialog, "name")->setText("Ann");
        auto* password = find_child<QLineEdit>(host.host_dialog, "password");
        password->setText("tulip");
        // Never shown in the clear.
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        find_child<QSpinBox>(host.host_dialog, "port")->setValue(0);
        if (players_use_clock) find_child<QAbstractButton>(host.host_dialog, "clock_players")->click();
        QTest::mouseClick(find_child<QPushButton>(host.host_dialog, "host_button"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(host.net_session());
        ASSERT_NE(host.net_session()->port(), 0);
        ASSERT_TRUE(host.lobby_window);
    }

    // From the start dialog while it is open, else from the Game menu.
    void join_through_dialog(const char* password = "tulip", int port = 0) {
        if (guest.choose_window)
            QTest::mouseClick(find_child<QPushButton>(guest.choose_window.data(), "join_network_button"),
                              Qt::LeftButton);
        else
            guest.main_window->join_network_item().trigger();
        settle();
        ASSERT_TRUE(guest.join_dialog);
        find_child<QLineEdit>(guest.join_dialog, "address")->setText("127.0.0.1");
        find_child<QSpinBox>(guest.join_dialog, "port")
            ->setValue(port ? port : host.net_session()->port());
        find_child<QLineEdit>(guest.join_dialog, "name")->setText("Bo");
        find_child<QLineEdit>(guest.join_dialog, "password")->setText(password);
        QTest::mouseClick(find_child<QPushButton>(guest.join_dialog, "join_button"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(guest.net_session());
    }

    static void click_row(LobbyWindow* lobby, uint8_t group, const char* button) {
        auto* table = find_child<QTableWidget>(lobby, "seats");
        for (int r = 0; r < table->rowCount(); ++r)
            if (lobby->group_of_row(r) == group) table->selectRow(r);
        QTest::mouseClick(find_child<QPushButton>(lobby, button), Qt::LeftButton);
        settle();
    }

    uint8_t seated(const DesktopGame& game, uint8_t group) const {
        for (const net::LobbySeat& s : game.net_session()->lobby().seats)
            if (s.group == group) return s.player;
        return 255;
    }

    // Host and guest in the lobby; the guest takes the second group, the
    // host the first; the host starts.
    // guest_before_day, when given, is told before each day the guest plays.
    void start_a_game(bool players_use_clock = false,
                      const std::function<void(World&)>& guest_before_day = {}) {
        host_through_dialog(players_use_clock);
        if (guest_before_day) {
            // Joined at once, so that the hook is set before the welcome.
            NetSession::JoinSettings settings;
            settings.address = "127.0.0.1";
            settings.port = host.net_session()->port();
            settings.name = "Bo";
            settings.password = "tulip";
            ASSERT_TRUE(guest.join_network_game(settings));
            guest.net_session()->before_day = guest_before_day;
        } else {
            join_through_dialog();
        }
        ASSERT_TRUE(pump([&] { return guest.lobby_window && guest.net_session()->own_player() == 2; }));
        click_row(guest.lobby_window, groups[1], "take_button");
        ASSERT_TRUE(pump([&] { return seated(host, groups[1]) == 2; }));
        click_row(host.lobby_window, groups[0], "take_button");
        ASSERT_TRUE(pump([&] { return seated(guest, groups[0]) == 1; }));
        QTest::mouseClick(find_child<QPushButton>(host.lobby_window, "lobby_start_button"),
                          Qt::LeftButton);
        ASSERT_TRUE(pump([&] { return guest.net_session() && guest.net_session()->started(); }));
        // The start's orders are given on the next pulse.
        ASSERT_TRUE(pump([&] {
            return guest.world.groups[groups[1]]->player == 2 &&
                   host.world.groups[groups[1]]->player == 2;
        }));
    }

    // The host's clock for some pulses, then the guest catches up.
    void play(int pulses) {
        for (int i = 0; i < pulses; ++i) {
            host.clock_pulse();
            guest.clock_pulse();
            settle();
        }
        ASSERT_TRUE(pump([&] {
            guest.clock_pulse();
            return guest.world.today.day_count == host.world.today.day_count;
        }));
    }

    uint8_t country_of(const DesktopGame& game, uint8_t group) const {
        return most_populous_country(game.world, group).value_or(no_index);
    }

    // The host leaves the game it hosted on `port`, both windows keep it,
    // and the host loads its save of it: the seats wait for their players.
    void save_and_leave(const std::string& save) {
        ASSERT_TRUE(host.save_to(save));
        host.main_window->leave_network_item().trigger();
        ASSERT_TRUE(pump([&] { return !host.net_session() && !guest.net_session(); }));
        ASSERT_TRUE(host.load_from(save));
        settle();
        ASSERT_EQ(host.world.seats.seats.size(), 2u);
    }

    // Game > Host Network Game... on a loaded network game: its seats, not
    // a choice of groups.
    void host_again(int port) {
        host.main_window->host_network_item().trigger();
        settle();
        ASSERT_TRUE(host.host_dialog);
        EXPECT_TRUE(find_child<QLabel>(host.host_dialog, "saved_seats_note"));
        EXPECT_FALSE(find_child<QListWidget>(host.host_dialog, "groups")->isEnabled());
        find_child<QLineEdit>(host.host_dialog, "name")->setText("Ann");
        find_child<QLineEdit>(host.host_dialog, "password")->setText("tulip");
        find_child<QSpinBox>(host.host_dialog, "port")->setValue(port);
        QTest::mouseClick(find_child<QPushButton>(host.host_dialog, "host_button"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(host.net_session());
        ASSERT_EQ(host.net_session()->port(), port);
        ASSERT_TRUE(host.lobby_window);
    }

    // What the lobby's seats table shows for a group.
    static QString lobby_row(LobbyWindow* lobby, uint8_t group) {
        auto* table = find_child<QTableWidget>(lobby, "seats");
        for (int r = 0; r < table->rowCount(); ++r)
            if (lobby->group_of_row(r) == group) return table->item(r, 1)->text();
        return {};
    }

    QTemporaryDir home;
    AlertRecorder alerts;
    DesktopGame host, guest;
    std::vector<uint8_t> groups;
};

TEST_F(NetworkGameTest, PlayersMeetInTheLobbyTakeGroupsAndPlayInLockstep) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game();
    EXPECT_FALSE(host.lobby_window);
    EXPECT_FALSE(guest.lobby_window);
    EXPECT_EQ(host.world.groups[groups[0]]->player, 1);
    EXPECT_EQ(guest.world.groups[groups[0]]->player, 1);
    // Each window takes its own player's side.
    EXPECT_EQ(guest.desktop.local_player, 2);
    EXPECT_EQ(guest.desktop.palette_viewpoint(), groups[1]);
    EXPECT_EQ(host.desktop.palette_viewpoint(), groups[0]);
    EXPECT_NE(guest.main_window->windowTitle().indexOf(
                  QString::fromStdString(guest.world.groups[groups[1]]->name)),
              -1);

    // An order on each side, through each window's door.
    const uint8_t mine = country_of(host, groups[0]), theirs = country_of(guest, groups[1]);
    ASSERT_NE(mine, no_index);
    ASSERT_NE(theirs, no_index);
    EXPECT_EQ(host.desktop.order({desktop_player, SetOrders{mine, 31.0, std::nullopt, std::nullopt}}).refusal,
              Refusal::none);
    EXPECT_EQ(guest.desktop
                  .order({leader_of(guest.world, *guest.world.countries[theirs]),
                          SetOrders{theirs, 47.0, std::nullopt, std::nullopt}})
                  .refusal,
              Refusal::none);
    // A group the guest does not lead is refused at its door, and sent nowhere.
    EXPECT_EQ(guest.desktop.order({desktop_player, SetOrders{mine, 5.0, std::nullopt, std::nullopt}}).refusal,
              Refusal::not_leader);
    // Nor does the host's window open the orders of the guest's country.
    host.desktop.selection.selected_country = theirs;
    const int beeps = alerts.beeps;
    host.desktop.services.post_message(WindowId::main_window, Message(code::orders));
    settle();
    EXPECT_EQ(testing::open_windows<OrderWindow>(), 0);
    EXPECT_EQ(alerts.beeps, beeps + 1);
    // The level is the host's too: the menu shows the level the game has.
    QAction* easy = nullptr;
    for (QAction* a : guest.main_window->findChildren<QAction*>())
        if (a->text() == "Easy") easy = a;
    ASSERT_TRUE(easy);
    alerts.texts.clear();
    easy->trigger();
    settle();
    EXPECT_FALSE(easy->isChecked());
    EXPECT_EQ(alerts.texts.size(), 1u);
    alerts.texts.clear();
    // The clock is the host's: the guest may not pause.
    EXPECT_EQ(guest.desktop.order({desktop_player, TogglePause{}}).refusal, Refusal::door_shut);
    const int32_t first_day = host.world.today.day_count;
    ASSERT_NO_FATAL_FAILURE(play(40));
    EXPECT_GT(host.world.today.day_count, first_day);
    EXPECT_EQ(host.world.today.paused, 0);

    const auto buys = [](const World& world) {
        std::vector<std::pair<int32_t, uint8_t>> out;
        for (const RecordedOrder& r : world.record.entries())
            if (const auto* b = std::get_if<SetOrders>(&r.order.command); b && !r.refused())
                out.emplace_back(r.day_count, b->country);
        return out;
    };
    const auto on_host = buys(host.world);
    ASSERT_EQ(on_host.size(), 2u);
    EXPECT_EQ(on_host, buys(guest.world));
    // Both on the day the host stamped, after the day they were given.
    for (const auto& [d, c] : on_host) EXPECT_GT(d, first_day) << int(c);
    EXPECT_EQ(digest(host.world), digest(guest.world));
    // Every machine's save would keep the seats: who leads what, by name.
    ASSERT_EQ(host.world.seats.seats.size(), 2u);
    EXPECT_EQ(host.world.seats.seats[0].groups, std::vector<uint8_t>{groups[0]});
    EXPECT_EQ(host.world.seats.seats[1].name, "Bo");
    EXPECT_EQ(host.world.seats.seats[1].groups, std::vector<uint8_t>{groups[1]});
    EXPECT_TRUE(host.world.seats.seats[1].token_hash);
    EXPECT_EQ(guest.world.seats, host.world.seats);
    EXPECT_DOUBLE_EQ(guest.world.countries[mine]->tax, 31.0);
    EXPECT_DOUBLE_EQ(host.world.countries[theirs]->tax, 47.0);
    // The players' line names each, with the state.
    auto* line = find_child<QLabel>(guest.network_bar, "network_players");
    EXPECT_NE(line->text().indexOf("Ann"), -1);
    EXPECT_NE(line->text().indexOf("Bo"), -1);
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
}

TEST_F(NetworkGameTest, TheHostSeatsAPlayerAndAWrongPasswordIsRefused) {
    ASSERT_EQ(groups.size(), 2u);
    host_through_dialog();
    join_through_dialog("rose");
    ASSERT_TRUE(pump([&] { return !guest.net_session(); }));
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_NE(alerts.texts.back().find("wrong password"), std::string::npos);
    alerts.texts.clear();
    join_through_dialog();
    ASSERT_TRUE(pump([&] { return guest.lobby_window && host.net_session()->members().size() == 2; }));
    // The host gives the first group to the guest.
    auto* choice = find_child<QComboBox>(host.lobby_window, "assign_player");
    choice->setCurrentIndex(choice->findData(2));
    click_row(host.lobby_window, groups[0], "assign_button");
    ASSERT_TRUE(pump([&] { return seated(guest, groups[0]) == 2; }));
    auto* table = find_child<QTableWidget>(guest.lobby_window, "seats");
    bool shown = false;
    for (int r = 0; r < table->rowCount(); ++r)
        shown |= guest.lobby_window->group_of_row(r) == groups[0] && table->item(r, 1)->text() == "Bo";
    EXPECT_TRUE(shown);
    // Taking another group gives that one back: one group a player.
    click_row(guest.lobby_window, groups[1], "take_button");
    ASSERT_TRUE(pump([&] { return seated(host, groups[1]) == 2; }));
    EXPECT_EQ(seated(host, groups[0]), 0);
    // A taken group stays with whoever took it: only the host moves players.
    click_row(host.lobby_window, groups[0], "take_button");
    ASSERT_TRUE(pump([&] { return seated(guest, groups[0]) == 1; }));
    ASSERT_FALSE(guest.net_session()->take_group(groups[0]));
    // Talk follows on the same connection: once heard, the ask was judged.
    ASSERT_TRUE(guest.net_session()->say("mine?"));
    ASSERT_TRUE(pump([&] { return host.net_session()->transcript().size() == 1; }));
    settle();
    EXPECT_EQ(seated(host, groups[0]), 1);
    EXPECT_EQ(seated(host, groups[1]), 2);
    // The host's lobby closed before the start ends the game for everyone.
    alerts.texts.clear();
    host.lobby_window->close();
    ASSERT_TRUE(pump([&] { return !host.net_session() && !guest.net_session(); }));
    ASSERT_EQ(alerts.texts.size(), 2u);
    EXPECT_EQ(alerts.texts[0], "You have ended the network game.");
    EXPECT_EQ(alerts.texts[1], "The host has closed the lobby.");
    EXPECT_TRUE(host.main_window->host_network_item().isEnabled());
    // A new game is the desktop's own again: its player is player 1.
    EXPECT_EQ(guest.desktop.local_player, 2);
    guest.new_game();
    EXPECT_EQ(guest.desktop.local_player, 1);
}

TEST_F(NetworkGameTest, TalkIsShownAsPlainTextWithItsSpeaker) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game();
    ASSERT_TRUE(guest.network_bar);
    auto* typed = find_child<QLineEdit>(guest.network_bar, "talk_line");
    typed->setText("<b>hold the line</b> & wait");
    QTest::keyClick(typed, Qt::Key_Return);
    auto* heard = find_child<QPlainTextEdit>(host.network_bar, "talk_log");
    ASSERT_TRUE(pump([&] { return !heard->toPlainText().isEmpty(); }));
    EXPECT_EQ(heard->toPlainText(), "Bo: <b>hold the line</b> & wait");
    EXPECT_TRUE(typed->text().isEmpty());
    // The host's answer reaches the guest, named.
    auto* answer = find_child<QLineEdit>(host.network_bar, "talk_line");
    answer->setText("ok");
    QTest::keyClick(answer, Qt::Key_Return);
    auto* guest_log = find_child<QPlainTextEdit>(guest.network_bar, "talk_log");
    ASSERT_TRUE(pump([&] { return guest_log->toPlainText().contains("Ann: ok"); }));
    EXPECT_TRUE(guest_log->toPlainText().startsWith("Bo: <b>hold the line</b>"));
    // A line is bounded before it is sent.
    EXPECT_LE(size_t(typed->maxLength()), net::max_chat_bytes);
    EXPECT_EQ(typed_text(QString(300, QChar(0x00e9)), net::max_chat_bytes).size(), 200u);
}

TEST_F(NetworkGameTest, APlayerWhoLeavesIsLedByTheComputerAndComesBackIntoTheSeat) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game();
    ASSERT_NO_FATAL_FAILURE(play(20));
    guest.main_window->leave_network_item().trigger();
    ASSERT_TRUE(pump([&] { return !guest.net_session(); }));
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_EQ(alerts.texts.back(), "You have left the network game.");
    EXPECT_EQ(guest.world.today.paused, 1);
    ASSERT_TRUE(pump([&] {
        host.clock_pulse();
        return host.world.groups[groups[1]]->player == 0;
    }));
    const auto& members = host.net_session()->members();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].state, net::PlayerState::dropped);
    ASSERT_NO_FATAL_FAILURE([&] {
        for (int i = 0; i < 20; ++i) host.clock_pulse();
    }());
    // The seat's token is kept for this user alone.
    QString token_file;
    for (QDirIterator it(home.path(), {"*.token"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        token_file = it.next();
    ASSERT_FALSE(token_file.isEmpty());
    EXPECT_EQ(QFileInfo(token_file).size(), qint64(net::token_bytes));
    EXPECT_EQ(QFile::permissions(token_file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Back through the same dialog: the kept token finds the seat.
    alerts.texts.clear();
    join_through_dialog();
    ASSERT_TRUE(pump([&] { return guest.net_session() && guest.net_session()->own_player() == 2; }));
    ASSERT_TRUE(pump([&] {
        host.clock_pulse();
        guest.clock_pulse();
        return host.world.groups[groups[1]]->player == 2 && guest.world.groups[groups[1]]->player == 2;
    }));
    const uint8_t theirs = country_of(guest, groups[1]);
    ASSERT_NE(theirs, no_index);
    EXPECT_TRUE(guest.desktop.order({desktop_player, SetOrders{theirs, 12.0, std::nullopt, std::nullopt}}).ok());
    ASSERT_NO_FATAL_FAILURE(play(30));
    EXPECT_EQ(digest(host.world), digest(guest.world));
    EXPECT_DOUBLE_EQ(host.world.countries[theirs]->tax, 12.0);
}

// The host's settings may hand the clock to the players; the editor is the
// host's alone, while the game stands still, and its changes reach everyone.
TEST_F(NetworkGameTest, PlayersUseTheClockWhenAllowedAndTheEditorIsTheHosts) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game(true);
    ASSERT_NO_FATAL_FAILURE(play(10));
    EXPECT_EQ(host.desktop.order({desktop_player, EnterEditor{}}).refusal, Refusal::door_shut);
    EXPECT_TRUE(guest.desktop.order({desktop_player, TogglePause{}}).ok());
    ASSERT_TRUE(pump([&] {
        host.clock_pulse();
        guest.clock_pulse();
        return host.world.today.paused == 1 && guest.world.today.paused == 1 &&
               guest.world.today.day_count == host.world.today.day_count;
    }));
    EXPECT_EQ(guest.desktop.order({desktop_player, EnterEditor{}}).refusal, Refusal::door_shut);
    ASSERT_TRUE(host.desktop.order({desktop_player, EnterEditor{}}).ok());
    // At once on the host, whose game stands on the stamped day.
    EXPECT_EQ(host.world.today.editing, 1);
    const Colour teal{0, 128, 128, 255};
    EXPECT_TRUE(host.desktop.order({Giver::editor(), SetColour{groups[1], teal}}).ok());
    EXPECT_EQ(host.world.groups[groups[1]]->colour, teal);
    // The guest gives no editor's change.
    EXPECT_EQ(guest.desktop.order({Giver::editor(), SetColour{groups[0], teal}}).refusal,
              Refusal::door_shut);
    EXPECT_TRUE(host.desktop.order({Giver::editor(), LeaveEditor{}}).ok());
    ASSERT_TRUE(pump([&] {
        guest.clock_pulse();
        return guest.world.groups[groups[1]]->colour == teal && guest.world.today.editing == 0;
    }));
    EXPECT_EQ(guest.world.groups[groups[0]]->colour, host.world.groups[groups[0]]->colour);
    EXPECT_EQ(digest(host.world), digest(guest.world));
}

TEST_F(NetworkGameTest, AnotherBuildIsRefusedWithBothVersionsNamed) {
    ASSERT_EQ(groups.size(), 2u);
    host_through_dialog();
    NetSession::JoinSettings settings;
    settings.address = "127.0.0.1";
    settings.port = host.net_session()->port();
    settings.name = "Bo";
    settings.password = "tulip";
    settings.version = "kestrova 0.0 elsewhere";
    ASSERT_TRUE(guest.join_network_game(settings));
    ASSERT_TRUE(pump([&] { return !guest.net_session(); }));
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_NE(alerts.texts.back().find("kestrova 0.0 elsewhere"), std::string::npos);
    EXPECT_NE(alerts.texts.back().find(build_id().substr(0, net::max_version_bytes)),
              std::string::npos)
        << alerts.texts.back();
    EXPECT_EQ(host.net_session()->members().size(), 1u);
}

// The window as a player of kestrova-sim's headless host: it plays the
// host's days with the host's orders and its own, and ends with the host's
// world.
TEST_F(NetworkGameTest, AWindowPlaysAHeadlessHostsGameToTheSameWorld) {
    ASSERT_EQ(groups.size(), 2u);
    QTemporaryDir dir;
    const QString port_file = dir.filePath("port"), dump = dir.filePath("host.json");
    QProcess sim;
    sim.start(KESTROVA_SIM, {"--host", "0", "--bind", "127.0.0.1", "--port-file", port_file,
                             "--seats", QString::number(groups[1]), "--days", "60", "--step-ms",
                             "10", "--dump", dump, "--quiet"});
    ASSERT_TRUE(sim.waitForStarted());
    int port = 0;
    ASSERT_TRUE(pump([&] {
        QFile f(port_file);
        if (f.open(QIODevice::ReadOnly)) port = f.readAll().trimmed().toInt();
        return port > 0;
    }, 2000));
    join_through_dialog("", port);
    ASSERT_TRUE(pump([&] {
        guest.clock_pulse();
        return guest.net_session() && guest.net_session()->started() &&
               guest.world.groups[groups[1]]->player == 1;
    }, 2000));
    EXPECT_EQ(guest.desktop.local_player, 1);
    const uint8_t mine = country_of(guest, groups[1]);
    ASSERT_NE(mine, no_index);
    EXPECT_TRUE(guest.desktop.order({desktop_player, SetOrders{mine, 33.0, std::nullopt, std::nullopt}}).ok());
    // The host ends the game and leaves: the world as it stood then.
    std::string at_end;
    QObject::connect(guest.net_session(), &NetSession::stopped, [&] {
        std::ostringstream json;
        write_world_json(json, guest.world);
        at_end = json.str();
    });
    ASSERT_TRUE(pump([&] {
        guest.clock_pulse();
        return !at_end.empty();
    }, 4000));
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAll().toStdString();
    QFile host_dump(dump);
    ASSERT_TRUE(host_dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(at_end, host_dump.readAll().toStdString());
    EXPECT_DOUBLE_EQ(guest.world.countries[mine]->tax, 33.0);
    // Told, and left paused to be saved.
    settle();
    EXPECT_FALSE(guest.net_session());
    EXPECT_EQ(guest.world.today.paused, 1);
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_NE(alerts.texts.back().find("host"), std::string::npos) << alerts.texts.back();
}

// A network game saved by its host is hosted again from the save: the
// seats wait for their players, the guest's kept token takes its seat back,
// and the game goes on from the saved day.
TEST_F(NetworkGameTest, ASavedNetworkGameIsHostedAgainAndItsPlayerRetakesTheSeat) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game();
    const uint8_t theirs = country_of(guest, groups[1]);
    ASSERT_NE(theirs, no_index);
    EXPECT_TRUE(guest.desktop.order({desktop_player, SetOrders{theirs, 21.0, std::nullopt, std::nullopt}}).ok());
    ASSERT_NO_FATAL_FAILURE(play(20));
    ASSERT_DOUBLE_EQ(host.world.countries[theirs]->tax, 21.0);
    const int port = host.net_session()->port();
    const std::string save = home.filePath("network.save").toStdString();
    const int32_t saved_day = host.world.today.day_count;
    const uint64_t saved_digest = digest(host.world);
    ASSERT_NO_FATAL_FAILURE(save_and_leave(save));
    EXPECT_EQ(digest(host.world), saved_digest);
    ASSERT_NO_FATAL_FAILURE(host_again(port));
    EXPECT_EQ(host.net_session()->members().size(), 2u);
    // Bo's seat is listed by name, waiting for Bo.
    const QString waiting = lobby_row(host.lobby_window, groups[1]);
    EXPECT_NE(waiting.indexOf("Bo"), -1) << waiting.toStdString();
    EXPECT_NE(waiting.indexOf("waiting"), -1) << waiting.toStdString();
    EXPECT_EQ(seated(host, groups[1]), 2);
    EXPECT_EQ(seated(host, groups[0]), 1);

    // The guest comes back the usual way; the token it kept finds its seat.
    alerts.texts.clear();
    join_through_dialog("tulip", port);
    ASSERT_TRUE(pump([&] { return guest.net_session() && guest.net_session()->own_player() == 2; }));
    ASSERT_TRUE(pump([&] { return lobby_row(host.lobby_window, groups[1]) == "Bo"; }));
    EXPECT_EQ(seated(guest, groups[1]), 2);
    // The guest has the host's game as it was saved, not a new one.
    EXPECT_EQ(guest.world.today.day_count, saved_day);
    EXPECT_EQ(host.world.today.day_count, saved_day);
    EXPECT_EQ(digest(guest.world), digest(host.world));
    QTest::mouseClick(find_child<QPushButton>(host.lobby_window, "lobby_start_button"), Qt::LeftButton);
    ASSERT_TRUE(pump([&] {
        host.clock_pulse();
        guest.clock_pulse();
        return guest.net_session() && guest.net_session()->started() &&
               guest.world.groups[groups[1]]->player == 2 && host.world.groups[groups[1]]->player == 2;
    }));
    EXPECT_EQ(guest.desktop.local_player, 2);
    EXPECT_DOUBLE_EQ(guest.world.countries[theirs]->tax, 21.0);
    EXPECT_TRUE(guest.desktop.order({desktop_player, SetOrders{theirs, 9.0, std::nullopt, std::nullopt}}).ok());
    const uint8_t mine = country_of(host, groups[0]);
    ASSERT_NE(mine, no_index);
    EXPECT_TRUE(host.desktop.order({desktop_player, SetOrders{mine, 14.0, std::nullopt, std::nullopt}}).ok());
    ASSERT_NO_FATAL_FAILURE(play(30));
    EXPECT_GT(host.world.today.day_count, saved_day);
    EXPECT_EQ(digest(host.world), digest(guest.world));
    EXPECT_DOUBLE_EQ(host.world.countries[theirs]->tax, 9.0);
    EXPECT_DOUBLE_EQ(guest.world.countries[mine]->tax, 14.0);
    EXPECT_EQ(guest.world.seats, host.world.seats);
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
}

// The host frees a saved seat whose player is away: the old token takes
// nobody back in, and a newcomer takes the group.
TEST_F(NetworkGameTest, AFreedSavedSeatRefusesItsOldTokenAndGoesToANewcomer) {
    ASSERT_EQ(groups.size(), 2u);
    start_a_game();
    ASSERT_NO_FATAL_FAILURE(play(10));
    const int port = host.net_session()->port();
    const std::optional<net::Token> old_token = guest.net_session()->token();
    ASSERT_TRUE(old_token);
    ASSERT_NO_FATAL_FAILURE(save_and_leave(home.filePath("network.save").toStdString()));
    ASSERT_NO_FATAL_FAILURE(host_again(port));
    // Bo's seat waits for Bo until the host frees it; the host's own seat
    // is not to be freed.
    ASSERT_EQ(seated(host, groups[1]), 2);
    ASSERT_EQ(host.net_session()->members().size(), 2u);
    EXPECT_TRUE(host.net_session()->free_seat(1));
    click_row(host.lobby_window, groups[1], "free_seat_button");
    EXPECT_EQ(seated(host, groups[1]), 0);
    EXPECT_EQ(host.net_session()->members().size(), 1u);

    NetSession::JoinSettings settings;
    settings.address = "127.0.0.1";
    settings.port = uint16_t(port);
    settings.name = "Bo";
    settings.password = "tulip";
    settings.token = old_token;
    alerts.texts.clear();
    ASSERT_TRUE(guest.join_network_game(settings));
    ASSERT_TRUE(pump([&] { return !guest.net_session(); }));
    ASSERT_FALSE(alerts.texts.empty());
    EXPECT_NE(alerts.texts.back().find("no seat"), std::string::npos) << alerts.texts.back();

    // A newcomer, with no token, takes the freed group and plays it.
    settings.token.reset();
    settings.name = "Cy";
    for (QDirIterator it(home.path(), {"*.token"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        QFile::remove(it.next());
    ASSERT_TRUE(guest.join_network_game(settings));
    ASSERT_TRUE(pump([&] { return guest.lobby_window && guest.net_session()->own_player() == 2; }));
    click_row(guest.lobby_window, groups[1], "take_button");
    ASSERT_TRUE(pump([&] { return seated(host, groups[1]) == 2; }));
    QTest::mouseClick(find_child<QPushButton>(host.lobby_window, "lobby_start_button"), Qt::LeftButton);
    ASSERT_TRUE(pump([&] {
        host.clock_pulse();
        guest.clock_pulse();
        return guest.net_session() && guest.world.groups[groups[1]]->player == 2 &&
               host.world.groups[groups[1]]->player == 2;
    }));
    ASSERT_NO_FATAL_FAILURE(play(10));
    EXPECT_EQ(digest(host.world), digest(guest.world));
    ASSERT_EQ(host.world.seats.seats.size(), 2u);
    EXPECT_EQ(host.world.seats.seats[1].name, "Cy");
    EXPECT_NE(host.world.seats.seats[1].token_hash, token_hash(*old_token));
}

// One field changed in the guest's world on one day: the host's window
// names that country and field on that day, and every machine keeps its
// save and dump of it.
TEST_F(NetworkGameTest, ADivergenceIsNamedByTheHostWithItsCountryAndField) {
    ASSERT_EQ(groups.size(), 2u);
    int32_t planted = -1;
    std::string country;
    const auto plant = [&](World& world) {
        if (world.today.day_count != planted) return;
        for (int c = world.today.first_country; c <= world.today.last_country; ++c)
            if (Country* x = world.countries[size_t(c)].get()) {
                x->money += 1;
                country = x->name;
                return;
            }
    };
    ASSERT_NO_FATAL_FAILURE(start_a_game(false, plant));
    planted = host.world.today.day_count + 6;
    const int32_t day = planted + 1;
    alerts.texts.clear();
    ASSERT_TRUE(pump([&] {
        if (host.net_session()) host.clock_pulse();
        if (guest.net_session()) guest.clock_pulse();
        return !host.net_session() && !guest.net_session();
    }, 2000));
    ASSERT_FALSE(country.empty());
    // The host's alert says who, which day, which country and which field;
    // the guest is told the same.
    const std::string named = "differs from the host's at day " + std::to_string(day) + ": ";
    int told = 0;
    for (const std::string& text : alerts.texts)
        if (text.find(named) != std::string::npos) {
            ++told;
            EXPECT_NE(text.find("Bo"), std::string::npos) << text;
            EXPECT_NE(text.find(country), std::string::npos) << text;
            EXPECT_NE(text.find(" money: "), std::string::npos) << text;
        }
    EXPECT_EQ(told, 2) << (alerts.texts.empty() ? "" : alerts.texts.front());
    // Each machine's save and dump of that day, in the data folder.
    const auto read = [&](const QString& name) {
        QString found;
        for (QDirIterator it(home.path(), {name}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            found = it.next();
        QFile f(found);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString d = QString::number(day);
    for (const QString& who : {QString("host"), QString("player-2")})
        EXPECT_FALSE(read(who + "-day-" + d + ".save").isEmpty()) << who.toStdString();
    const QByteArray host_dump = read("host-day-" + d + ".json"),
                     guest_dump = read("player-2-day-" + d + ".json");
    ASSERT_FALSE(host_dump.isEmpty());
    ASSERT_FALSE(guest_dump.isEmpty());
    EXPECT_NE(host_dump, guest_dump);
    // The guest's dump is its world as it stopped, on that very day.
    EXPECT_EQ(guest.world.today.day_count, day);
    std::ostringstream json;
    write_world_json(json, guest.world);
    EXPECT_EQ(guest_dump.toStdString(), json.str());
}

// The host words its reasons in English, whatever it speaks; the joiner
// reads them in its own language, and a reason it does not know as sent.
TEST(NetReasonTest, AReasonFromTheHostIsShownInTheJoinersLanguage) {
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral("kestrova_fr"), KESTROVA_QM_DIR));
    QCoreApplication::installTranslator(&french);
    EXPECT_EQ(NetSession::reason_words("wrong password"), QStringLiteral("mot de passe erroné"));
    EXPECT_EQ(NetSession::reason_words("another player has taken that group"),
              QStringLiteral("un autre joueur a pris ce groupe"));
    EXPECT_EQ(NetSession::reason_words("a reason of another build"),
              QStringLiteral("a reason of another build"));
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(NetSession::reason_words("wrong password"), QStringLiteral("wrong password"));
}

}  // namespace
}  // namespace kestrova
