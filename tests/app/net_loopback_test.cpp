// Network games on the loopback: a headless host and headless players, each
// its own kestrova-sim process, as players would run them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/headless_game.h"
#include "app/net_script.h"
#include "app/world_json.h"
#include "net/net_message.h"
#include "simulation/command.h"
#include "support/sim_run.h"
#include "world/game_archive.h"
#include "world/order_codec.h"

namespace kestrova {
namespace {

constexpr int32_t start_day = 35041;  // the warp's last day, where the game starts

class NetLoopbackTest : public testing::SimRunTest {
protected:
    std::string sim_path() const { return std::string("'") + KESTROVA_SIM + "'"; }

    // The host in the background; its port once it listens. A second host
    // of the test is told apart by its name (its port file and output).
    std::string host_command(const std::string& args, const std::string& name = "host") const {
        const std::string port = path(name + ".port");
        return sim_path() + " --host 0 --bind 127.0.0.1 --port-file '" + port + "' " + args +
               " >'" + path(name + ".out") + "' 2>&1 & h=$!; " + "for i in $(seq 600); do [ -s '" +
               port + "' ] && break; sleep 0.05; done; port=$(cat '" + port + "'); ";
    }
    std::string player(const std::string& name, const std::string& args) const {
        return sim_path() + " --join 127.0.0.1:$port --name " + name + " --quiet " + args + " >'" +
               path(name + ".out") + "' 2>&1";
    }
    // Runs the shell line; the exit statuses it echoes, in order.
    std::string run(const std::string& line) {
        const std::string script = path("run.sh");
        std::ofstream(script) << line << "\n";
        const std::string command = "bash '" + script + "' >'" + path("status") + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string s = read(path("status"));
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    void write_script(const std::string& name, const std::vector<RecordedOrder>& orders) {
        std::ofstream(path(name)) << player_script_text(orders);
    }
    static RecordedOrder at(int32_t day, Command command) {
        return RecordedOrder{day, Order{Giver{}, std::move(command)}, Refusal::none};
    }
    std::vector<RecordedOrder> host_record() {
        const std::string bytes = read(path("rec.bin"));
        std::vector<RecordedOrder> out;
        const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            bytes.size());
        std::string error;
        for (size_t at = 0; at < span.size();) {
            auto o = decode_order_at(span, at, error);
            EXPECT_TRUE(o) << error;
            if (!o) break;
            out.push_back(*o);
        }
        return out;
    }
    // The host's record played by one process alone from the same start.
    std::string replayed_dump(const std::vector<RecordedOrder>& orders, int32_t to) {
        HeadlessGame game;
        std::string error;
        EXPECT_TRUE(game.load_map(std::string(KESTROVA_SOURCE_DATA) + "/qvs", error)) << error;
        game.warp();
        Running running(game.world);
        size_t next = 0;
        while (game.world.today.day_count < to) {
            while (next < orders.size() && orders[next].day_count == game.world.today.day_count)
                execute(game.world, orders[next++].order);
            running.play_day();
        }
        // Refused alike: the same orders, the same refusals.
        const auto& alone = game.world.record.entries();
        EXPECT_EQ(alone.size(), orders.size());
        for (size_t i = 0; i < std::min(alone.size(), orders.size()); ++i)
            EXPECT_EQ(alone[i], orders[i]) << "order " << i;
        std::ostringstream json;
        write_world_json(json, game.world);
        return json.str();
    }
};

TEST_F(NetLoopbackTest, AHostAndTwoPlayersPlayTenYearsAsOneProcessReplayingTheOrders) {
    // Group 2's player (Guinea Bissau, Mauritania, ...) sets its orders and
    // sends troops; it also buys for Russia, group 3's, which the host gives
    // as its own: refused on every machine.
    write_script("ann.bin", {at(start_day + 40, SetOrders{38, 0.3, std::nullopt, std::nullopt}),
                             at(start_day + 60, SendTroops{38, 39, Army{1000, 0, 0, 0, 0, 0, 0}}),
                             at(start_day + 70, Buy{21, Army{100, 0, 0, 0, 0, 0, 0}}),
                             at(start_day + 400, SetSpeed{4, 9})});
    write_script("bo.bin",
                 {at(start_day + 10, SetOrders{23, 0.1, 5, 5}), at(start_day + 900, SetLevel{0})});
    const std::string status = run(
        host_command("--seats 2,3 --days 3650 --dump '" + path("host.json") + "' --history '" +
                     path("host.hist") + "' --record '" + path("rec.bin") + "' --save '" +
                     path("host.save") + "'") +
        player("ann", "--group 2 --orders '" + path("ann.bin") + "' --dump '" + path("a.json") +
                          "' --history '" + path("a.hist") + "' --save '" + path("a.save") + "'") +
        " & a=$!; " +
        player("bo", "--group 3 --orders '" + path("bo.bin") + "' --dump '" + path("b.json") +
                         "' --history '" + path("b.hist") + "'") +
        " & b=$!; wait $a; echo -n \"$? \"; wait $b; echo -n \"$? \"; wait $h; echo $?");
    ASSERT_EQ(status, "0 0 0") << read(path("host.out")) << read(path("ann.out"));
    const std::string dump = read(path("host.json"));
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(read(path("a.json")), dump);
    EXPECT_EQ(read(path("b.json")), dump);
    const std::string history = read(path("host.hist"));
    EXPECT_GT(history.size(), 1000u);
    EXPECT_EQ(read(path("a.hist")), history);
    EXPECT_EQ(read(path("b.hist")), history);
    EXPECT_NE(dump.find("\"date\": {\"year\": 2076, \"month\": 1, \"day\": 1}"), std::string::npos)
        << dump.substr(0, 300);

    const auto record = host_record();
    int refused = 0, given = 0;
    for (const RecordedOrder& r : record) {
        if (!r.order.by.is_player()) continue;
        if (std::holds_alternative<Buy>(r.order.command)) {
            EXPECT_EQ(r.order.by, Giver::player(1));
            EXPECT_EQ(r.refusal, Refusal::not_leader);
            ++refused;
        }
        given += r.refused() ? 0 : 1;
    }
    EXPECT_EQ(refused, 1);
    EXPECT_GE(given, 3);
    EXPECT_EQ(replayed_dump(record, start_day + 3650), dump);
    // The host's save and a player's replay by their own records, every
    // digest of them checked.
    EXPECT_EQ(sim("--replay '" + path("host.save") + "' --quiet"), 0) << out << err;
    EXPECT_EQ(sim("--replay '" + path("a.save") + "' --quiet"), 0) << out << err;
}

// Neither the host's save nor a player's is written over a file of another
// kind, nor through a link onto one: each says why, and the file stays.
TEST_F(NetLoopbackTest, NoSaveOfANetworkGameWritesOverAFileThatIsNoSavedGame) {
    std::ofstream(path("notes.txt")) << "precious notes";
    std::filesystem::create_symlink(path("notes.txt"), path("host.save"));
    std::filesystem::create_symlink(path("notes.txt"), path("a.save"));
    const std::string status = run(
        host_command("--seats 2 --days 20 --save '" + path("host.save") + "'") +
        player("ann", "--save '" + path("a.save") + "'") + "; echo -n \"$? \"; wait $h; echo $?");
    EXPECT_EQ(status, "1 1") << read(path("host.out")) << read(path("ann.out"));
    for (const char* who : {"host.out", "ann.out"})
        EXPECT_NE(read(path(who)).find("holds something other than a saved game"),
                  std::string::npos)
            << who << ": " << read(path(who));
    EXPECT_EQ(read(path("notes.txt")), "precious notes");
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path("host.save"))));
}

TEST_F(NetLoopbackTest, APlayerWhoDropsIsLedByTheComputerThenRejoinsAndTheGameEndsIdentical) {
    write_script("bo.bin", {at(start_day + 500, SetOrders{23, 0.1, std::nullopt, std::nullopt})});
    // The orders before the drop are not given again.
    const std::string status =
        run(host_command("--seats 2,3 --days 1500 --window 16 --step-ms 2 --dump '" +
                         path("host.json") + "' --record '" + path("rec.bin") + "'") +
            player("ann", "--group 2 --dump '" + path("a.json") + "'") + " & a=$!; " +
            player("bo", "--group 3 --token '" + path("token") + "' --drop-at " +
                             std::to_string(start_day + 300)) +
            "; echo -n \"$? \"; sleep 0.5; " +
            player("bo2", "--name bo --group 3 --token '" + path("token") + "' --orders '" +
                              path("bo.bin") + "' --dump '" + path("b.json") + "'") +
            " & b=$!; wait $a; echo -n \"$? \"; wait $b; echo -n \"$? \"; wait $h; echo $?");
    ASSERT_EQ(status, "0 0 0 0") << read(path("host.out")) << read(path("bo2.out"));
    const std::string host_out = read(path("host.out"));
    EXPECT_NE(host_out.find("player 2 (bo) dropped"), std::string::npos) << host_out;
    EXPECT_NE(host_out.find("player 2 (bo) rejoined"), std::string::npos) << host_out;
    const std::string dump = read(path("host.json"));
    EXPECT_EQ(read(path("a.json")), dump);
    EXPECT_EQ(read(path("b.json")), dump);
    // The hand-over and the return are orders in the game's record.
    const auto record = host_record();
    std::vector<uint8_t> leaders;
    for (const RecordedOrder& r : record)
        if (const auto* s = std::get_if<SetPlayer>(&r.order.command); s && s->group == 3)
            leaders.push_back(s->player);
    EXPECT_EQ(leaders, (std::vector<uint8_t>{2, 0, 2}));
    EXPECT_EQ(replayed_dump(record, start_day + 1500), dump);
}

TEST_F(NetLoopbackTest, WhenTheHostDropsAPlayerSavesTheGameAndCanHostItAgain) {
    const std::string again = path("port2");
    const std::string status = run(
        host_command("--seats 2 --days 100000 --step-ms 5") +
        player("ann", "--save '" + path("a.save") + "' --quiet") +
        " & a=$!; sleep 1.5; kill $h; wait $h; wait $a; echo -n \"$? \"; " + sim_path() +
        " --host 0 --bind 127.0.0.1 --port-file '" + again + "' --seats 2 --days 30 --load '" +
        path("a.save") + "' --dump '" + path("host2.json") + "' >'" + path("host2.out") +
        "' 2>&1 & h=$!; for i in $(seq 600); do [ -s '" + again +
        "' ] && break; sleep 0.05; done; port=$(cat '" + again + "'); " +
        player("bo", "--dump '" + path("b.json") + "'") + "; echo -n \"$? \"; wait $h; echo $?");
    EXPECT_EQ(status, "4 0 0") << read(path("host2.out"));
    EXPECT_NE(read(path("ann.out")).find("the host dropped"), std::string::npos);
    const std::string dump = read(path("host2.json"));
    EXPECT_FALSE(dump.empty());
    EXPECT_EQ(read(path("b.json")), dump);
}

// A network game saved mid-game by its host, every process stopped, then
// hosted again from the save: the seats wait for their players' tokens, the
// host's clock settings hold, and the game ends as one process playing its
// record from the start ends.
TEST_F(NetLoopbackTest, AGameSavedByItsHostIsHostedAgainAndEachPlayerRetakesTheirSeat) {
    const int32_t saved_day = start_day + 400;
    // Each script gives an order in each session (a player back in a game
    // skips what its script held for the days before).
    write_script("ann.bin",
                 {at(start_day + 100, SetOrders{38, 0.3, std::nullopt, std::nullopt}),
                  at(start_day + 700, SendTroops{38, 39, Army{1000, 0, 0, 0, 0, 0, 0}})});
    write_script("bo.bin", {at(start_day + 150, SetOrders{23, 0.1, 5, 5}),
                            at(start_day + 650, SetSpeed{4, 3}),
                            at(start_day + 800, SetOrders{23, 0.2, std::nullopt, std::nullopt})});
    const std::string first = run(
        host_command("--seats 2,3 --days 100000 --step-ms 2 --window 16 --clock-players 1 "
                     "--save-at " +
                     std::to_string(saved_day) + " --save '" + path("host.save") + "'") +
        player("ann", "--group 2 --token '" + path("ann.token") + "' --orders '" + path("ann.bin") +
                          "' --save '" + path("a.save") + "'") +
        " & a=$!; " +
        player("bo", "--group 3 --token '" + path("bo.token") + "' --orders '" + path("bo.bin") +
                         "' --save '" + path("b.save") + "'") +
        // Until the host says it saved: the file is in place a moment
        // before the line is written.
        " & b=$!; for i in $(seq 600); do grep -q 'saved the game of day' '" + path("host.out") +
        "' && break; sleep 0.05; done; kill $h; wait $h; wait $a; echo -n \"$? \"; wait $b; "
        "echo $?");
    // The players see their host go, and each saves the game.
    ASSERT_EQ(first, "4 4") << read(path("host.out")) << read(path("ann.out"));
    const std::string host_out = read(path("host.out"));
    ASSERT_NE(host_out.find("saved the game of day " + std::to_string(saved_day)),
              std::string::npos)
        << host_out;
    for (const char* token : {"ann.token", "bo.token"}) {
        EXPECT_EQ(std::filesystem::status(path(token)).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << token;
        EXPECT_EQ(read(path(token)).size(), net::token_bytes) << token;
    }
    // The host's save and each player's hold the same seats, both taken.
    const auto seats_of = [&](const std::string& file) {
        World world;
        std::string error;
        EXPECT_TRUE(load_game_file(path(file), world, error)) << file << ": " << error;
        return world.seats;
    };
    const SeatTable seats = seats_of("host.save");
    ASSERT_EQ(seats.seats.size(), 2u);
    EXPECT_EQ(seats.seats[0].name, "ann");
    EXPECT_EQ(seats.seats[1].groups, std::vector<uint8_t>{3});
    EXPECT_TRUE(seats.seats[0].token_hash && seats.seats[1].token_hash);
    EXPECT_EQ(seats.clock_players, 1u << 1);
    EXPECT_EQ(seats.window_days, 16);
    EXPECT_EQ(seats_of("a.save"), seats);
    EXPECT_EQ(seats_of("b.save"), seats);
    const std::string old_token = read(path("ann.token"));

    std::ofstream(path("eve.token"), std::ios::binary) << std::string(net::token_bytes, 'x');
    const std::string second = run(
        host_command("--load '" + path("host.save") + "' --days 600 --step-ms 2 --record '" +
                         path("rec.bin") + "' --dump '" + path("host2.json") + "' --save '" +
                         path("host2.save") + "'",
                     "host2") +
        // Without a token, or with one of no seat, nobody takes a kept seat.
        player("eve", "") + "; echo -n \"$? \"; " +
        player("eve2", "--name eve --token '" + path("eve.token") + "'") + "; echo -n \"$? \"; " +
        player("ann2", "--name ann --token '" + path("ann.token") + "' --orders '" +
                           path("ann.bin") + "' --dump '" + path("a.json") + "'") +
        " & a=$!; " +
        player("bo2", "--name bo --token '" + path("bo.token") + "' --orders '" + path("bo.bin") +
                          "' --dump '" + path("b.json") + "'") +
        " & b=$!; wait $a; echo -n \"$? \"; wait $b; echo -n \"$? \"; wait $h; echo $?");
    const std::string host2_out = read(path("host2.out"));
    ASSERT_EQ(second, "1 1 0 0 0") << host2_out << read(path("ann2.out"));
    EXPECT_NE(read(path("eve.out")).find("kept for their players"), std::string::npos)
        << read(path("eve.out"));
    EXPECT_NE(read(path("eve2.out")).find("that token holds no seat"), std::string::npos)
        << read(path("eve2.out"));
    EXPECT_NE(host2_out.find("player 1 (ann) rejoined at day " + std::to_string(saved_day)),
              std::string::npos)
        << host2_out;
    EXPECT_NE(host2_out.find("player 2 (bo) rejoined"), std::string::npos) << host2_out;
    // The saved clock settings hold: bo may not change the speed.
    EXPECT_NE(host2_out.find("player 2's order is not stamped: the host's settings keep the clock"),
              std::string::npos)
        << host2_out;
    // A seat taken again has a new token: the old one opens nothing.
    EXPECT_NE(read(path("ann.token")), old_token);

    const std::string dump = read(path("host2.json"));
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(read(path("a.json")), dump);
    EXPECT_EQ(read(path("b.json")), dump);
    // The record runs from the game's start through both sessions.
    const auto record = host_record();
    int before = 0, after = 0;
    for (const RecordedOrder& r : record)
        if (r.order.by.is_player() && std::holds_alternative<SetOrders>(r.order.command))
            ++(r.day_count < saved_day ? before : after);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(replayed_dump(record, saved_day + 600), dump);
    // And the rehosted game's save replays from its start, every digest agreeing.
    EXPECT_EQ(sim("--replay '" + path("host2.save") + "' --quiet"), 0) << out << err;
}

// The host may give a kept seat to whoever comes; its old token then opens
// nothing. A save of no network game is hosted only with seats handed out.
TEST_F(NetLoopbackTest, AKeptSeatTheHostFreesGoesToANewPlayer) {
    EXPECT_EQ(sim("--days 10 --quiet --save '" + path("alone.save") + "'"), 0) << err;
    EXPECT_EQ(sim("--host 0 --load '" + path("alone.save") + "'"), 2);
    EXPECT_NE(err.find("holds no network game's seats: give --seats"), std::string::npos) << err;

    const std::string first =
        run(host_command("--seats 2 --days 30 --save '" + path("host.save") + "'") +
            player("ann", "--token '" + path("ann.token") + "'") +
            "; echo -n \"$? \"; wait $h; echo $?");
    ASSERT_EQ(first, "0 0") << read(path("host.out"));
    const std::string second =
        run(host_command("--load '" + path("host.save") +
                             "' --free-seats 1 --days 400 --step-ms 2 "
                             "--dump '" +
                             path("host2.json") + "'",
                         "host2") +
            player("eve", "--dump '" + path("e.json") + "'") + " & e=$!; " +
            // While eve plays, ann comes back too late.
            "for i in $(seq 600); do grep -q 'eve) joined' '" + path("host2.out") +
            "' && break; sleep 0.05; done; " +
            player("ann2", "--name ann --token '" + path("ann.token") + "'") +
            "; echo -n \"$? \"; wait $e; echo -n \"$? \"; wait $h; echo $?");
    const std::string host2_out = read(path("host2.out"));
    ASSERT_EQ(second, "1 0 0") << host2_out;
    EXPECT_NE(host2_out.find("the seat of player 1 (ann) waits for its player's token, or for "
                             "anyone"),
              std::string::npos)
        << host2_out;
    EXPECT_NE(host2_out.find("player 1 (eve) joined"), std::string::npos) << host2_out;
    EXPECT_NE(read(path("ann2.out")).find("that token holds no seat"), std::string::npos);
    EXPECT_EQ(read(path("e.json")), read(path("host2.json")));
}

TEST_F(NetLoopbackTest, ADivergenceIsNamedOnTheDayItHappens) {
    const int32_t planted = start_day + 200;
    const std::string status =
        run(host_command("--seats 2,3 --days 1000 --out '" + folder_.string() + "'") +
            player("ann", "--group 2 --out '" + folder_.string() + "'") + " & a=$!; " +
            player("bo", "--group 3 --out '" + folder_.string() + "' --test-diverge " +
                             std::to_string(planted)) +
            " & b=$!; wait $a; echo -n \"$? \"; wait $b; echo -n \"$? \"; wait $h; echo $?");
    EXPECT_EQ(status, "3 3 3");
    const std::string host_out = read(path("host.out"));
    const std::string day = std::to_string(planted + 1);
    EXPECT_NE(host_out.find("player 2 differs from the host at day " + day + ": country "),
              std::string::npos)
        << host_out;
    EXPECT_NE(host_out.find(" money: "), std::string::npos) << host_out;
    for (const std::string who : {"host", "player-1", "player-2"}) {
        EXPECT_TRUE(std::filesystem::exists(path(who + "-day-" + day + ".save"))) << who;
        EXPECT_TRUE(std::filesystem::exists(path(who + "-day-" + day + ".json"))) << who;
    }
    EXPECT_NE(read(path("ann.out")).find("stops the game at day " + day), std::string::npos);
    // The machines that agreed wrote the same state of that day.
    EXPECT_EQ(read(path("player-1-day-" + day + ".json")), read(path("host-day-" + day + ".json")));
    EXPECT_NE(read(path("player-2-day-" + day + ".json")), read(path("host-day-" + day + ".json")));
}

// A raw connection to the host's port: sends the bytes, then tells whether
// the host closed it (read gives 0) within a few seconds.
bool closed_after(uint16_t port, const std::vector<uint8_t>& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    (void)!::write(fd, bytes.data(), bytes.size());
    char buffer[4096];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            closed = true;
            break;
        }
        if (n < 0) break;  // timed out: still open
    }
    ::close(fd);
    return closed;
}

TEST_F(NetLoopbackTest, MalformedMessagesCloseOnlyTheirSenderAndTheGamePlaysOn) {
    const std::string key = path("password");
    std::ofstream(key) << "swordfish\n";
    // The host waits for its one seat; the table of bad senders comes first.
    const std::string line =
        host_command("--seats 2 --days 200 --password-file '" + key + "' --dump '" +
                     path("host.json") + "'") +
        "echo $port > '" + path("ready") + "'; while [ ! -e '" + path("go") +
        "' ]; do sleep 0.05; done; " + player("wrong", "--password-file /dev/null") +
        "; echo -n \"$? \"; " +
        player("other", "--password-file '" + key + "' --as-version 0.0-other") +
        "; echo -n \"$? \"; " +
        player("ann", "--password-file '" + key + "' --dump '" + path("a.json") + "'") +
        "; echo -n \"$? \"; wait $h; echo $?";
    std::ofstream(path("run.sh")) << line << "\n";
    const std::string command = "bash '" + path("run.sh") + "' >'" + path("status") + "' 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < 200 && read(path("ready")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto port = uint16_t(std::stoi(read(path("ready"))));

    using net::Bytes;
    Bytes oversized{0xff, 0xff, 0xff, 0x0f, 1};
    Bytes wrong_kind = net::encode_message(net::End{3});
    Bytes bad_field = net::encode_message(net::Hello{"v", "a\x01", 2, std::nullopt});
    Bytes truncated = net::encode_message(net::Hello{"version", "ann", 2, std::nullopt});
    truncated.resize(truncated.size() - 4);
    const std::vector<std::pair<const char*, Bytes>> rows{
        {"oversized length", oversized},
        {"wrong kind", wrong_kind},
        {"bad field", bad_field},
        {"an order before joining", net::encode_message(net::GiveOrder{1, Order{}})},
    };
    for (const auto& [what, bytes] : rows) EXPECT_TRUE(closed_after(port, bytes)) << what;
    // Cut short, the message waits for the rest: the host keeps the
    // connection until it ends, and only that one goes.
    EXPECT_FALSE(closed_after(port, truncated));
    std::ofstream(path("go")) << "\n";
    for (int i = 0; i < 600 && read(path("status")).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string status = read(path("status"));
    while (!status.empty() && status.back() == '\n') status.pop_back();
    EXPECT_EQ(status, "1 1 0 0") << read(path("host.out"));
    EXPECT_NE(read(path("wrong.out")).find("wrong password"), std::string::npos);
    const std::string other = read(path("other.out"));
    EXPECT_NE(other.find("yours is '0.0-other'"), std::string::npos) << other;
    EXPECT_NE(other.find("this game runs build '"), std::string::npos) << other;
    const std::string host_out = read(path("host.out"));
    EXPECT_NE(host_out.find("closing the connection from 127.0.0.1: a message of kind 1 announces"),
              std::string::npos)
        << host_out;
    EXPECT_EQ(read(path("a.json")), read(path("host.json")));
}

}  // namespace
}  // namespace kestrova
