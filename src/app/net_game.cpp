// kestrova-sim --host / --join: the lockstep (net/lockstep.h) over TCP.
#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "app/headless_game.h"
#include "app/net_link.h"
#include "app/net_options.h"
#include "app/net_script.h"
#include "app/world_json.h"
#include "net/lockstep.h"
#include "net/net_message.h"
#include "simulation/command.h"
#include "world/build_id.h"
#include "world/game_archive.h"
#include "world/order_codec.h"
#include "world/save_file.h"
#include "world/world_state.h"

namespace kestrova {

using namespace net;

namespace {

// endl flushes each line, so a program reading this output through a pipe sees it at once and not
// when a buffer fills.
void say(const std::string& line) {
    std::cout << line << std::endl;
}
void complain(const std::string& line) {
    std::cerr << "kestrova-sim: " << line << std::endl;
}

// The text the two ends compare when a player says hello. The build's own id is cut to
// max_version_bytes; a text given in as_version takes its place uncut.
std::string own_version(const NetOptions& o) {
    if (o.as_version) return *o.as_version;
    return build_id().substr(0, max_version_bytes);
}

// The password file's first line, as the key both ends derive from it.
bool read_password(const NetOptions& o, QByteArray& key, std::string& error) {
    // A key is derived with or without a password file, so the challenge runs the same way in both
    // cases.
    std::string password;
    if (o.password_file) {
        std::ifstream in(*o.password_file, std::ios::binary);
        if (!in) {
            error = "cannot read the password file '" + *o.password_file + "'";
            return false;
        }
        // Reads at most 1024 bytes, so a longer first line is cut there. gcount trims the buffer
        // to what was read, and without a line break find gives npos and the whole text is kept. A
        // carriage return at the end goes, so a file with CRLF line ends gives the same key as one
        // with LF.
        std::string line(1024, '\0');
        in.read(line.data(), std::streamsize(line.size()));
        line.resize(size_t(in.gcount()));
        password = line.substr(0, line.find('\n'));
        if (!password.empty() && password.back() == '\r') password.pop_back();
    }
    key = password_key(password);
    return true;
}

// Gives "group 3" for one group, "groups 3, 5" for two and "no group" for an empty list.
std::string groups_text(const std::vector<uint8_t>& groups) {
    std::string text = groups.size() == 1 ? "group " : "groups ";
    for (size_t i = 0; i < groups.size(); ++i)
        text += (i > 0 ? ", " : "") + std::to_string(groups[i]);
    return groups.empty() ? "no group" : text;
}

bool write_bytes(const std::string& path, std::string_view bytes, std::string& error) {
    return write_file_atomically(
        path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

std::string dump_of(const World& world) {
    std::ostringstream json;
    write_world_json(json, world);
    return std::move(json).str();
}

// The machine's state at the end of a day it has played past: its last
// checkpoint at or before that day, played on with the orders it gave.
bool prepare_game(const NetOptions& o, HeadlessGame& game, std::string& error);

// into has its map (the rules read the countries' places, which a save
// does not hold).
bool state_at(const LockstepMachine& machine, int32_t day, HeadlessGame& into,
              std::string& error) {
    // The last match is kept, so this relies on the checkpoints standing in rising order of day.
    const Checkpoint* from = nullptr;
    for (const Checkpoint& c : machine.checkpoints)
        if (c.day_count <= day) from = &c;
    if (!from) {
        error = "no state of this game is kept from before day " + std::to_string(day);
        return false;
    }
    // The orders carried out below are replays that the machine's own record already holds, so
    // recording is switched off.
    into.world.record.recording = false;
    if (!load_game_bytes(from->save, into.world, error)) return false;
    const auto& orders = machine.world.record.entries();
    Running running(into.world);
    // The orders before record_size had been carried out when the checkpoint was made; the replay
    // begins with the one after them.
    size_t next = from->record_size;
    // A day's orders are carried out before the day is played, and the replay must keep to that to
    // land on the same state. From a checkpoint of day 100 to a wanted day 103 it plays days 100,
    // 101 and 102, then stops without carrying out the orders of day 103.
    while (into.world.today.day_count < day) {
        while (next < orders.size() && orders[next].day_count == into.world.today.day_count)
            execute(into.world, orders[next++].order);
        running.play_day();
    }
    return true;
}

// The game's history as it is written, one entry a line after its day.
struct History {
    std::string text;
    // The callback keeps a pointer to this History and a reference to the day, so both must stay
    // in place for as long as the world may write history.
    void follow(day& today) {
        today.on_history = [this, &today](std::string_view entry) {
            text += std::to_string(today.day_count) + "\t" + std::string(entry) + "\n";
        };
    }
};

// What a run leaves at its end.
bool write_outputs(const NetOptions& o, const World& world, const History& history) {
    // A failed output does not stop the others from being tried; the result is false when at least
    // one failed.
    std::string error;
    bool ok = true;
    if (o.dump && !write_bytes(*o.dump, dump_of(world), error)) {
        complain("cannot write the dump: " + error);
        ok = false;
    }
    if (o.history && !write_bytes(*o.history, history.text, error)) {
        complain("cannot write the history: " + error);
        ok = false;
    }
    if (o.save) {
        const auto bytes = save_game_bytes(world, error);
        if (!bytes || !write_file_atomically(*o.save, *bytes, error)) {
            complain("cannot save the game: " + error);
            ok = false;
        }
    }
    return ok;
}

// A divergence's save and dump of that day, named after the machine.
void write_divergence(const NetOptions& o, const std::string& who, const World& world) {
    // Without an out_dir the files go to the current folder: the host on day 120 writes
    // ./host-day-120.save and ./host-day-120.json.
    const std::string base = o.out_dir.value_or(".") + "/" + who + "-day-" +
                             std::to_string(world.today.day_count);
    std::string error;
    const auto bytes = save_game_bytes(world, error);
    if (!bytes || !write_file_atomically(base + ".save", *bytes, error) ||
        !write_bytes(base + ".json", dump_of(world), error))
        complain("cannot write the divergence's files: " + error);
    else
        say("wrote " + base + ".save and " + base + ".json");
}

// Loads the map into a game that still holds its default world. It serves the game being played
// and also the separate games in which a divergence is played again, as a save loaded into them
// brings no map bounds.
bool prepare_game(const NetOptions& o, HeadlessGame& game, std::string& error) {
    game.world.today.app_dir();
    const std::string data = o.data_dir.value_or(game.world.today.app_path + "/qvs");
    return game.load_map(data, error);
}

// ---------------------------------------------------------------- host

class Host {
public:
    // Keeps a reference to the options, which must outlive the host.
    explicit Host(const NetOptions& o) : o_(o) {}
    // The sockets outlive the table of connections their signals read.
    ~Host() {
        for (auto& [s, c] : conns_) QObject::disconnect(s, nullptr, nullptr, nullptr);
        server_.close();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Sets the game up step by step, then listens and hands over to Qt's event loop, where signals
    // and timers drive the rest. Returns 2 for a bad password file or seat choice, 1 for a map,
    // save, port or port file that fails, and otherwise the status the session ended with.
    int run() {
        std::string error;
        // complain returns nothing; the comma prints first and then makes the number after it the
        // returned value, here and in the lines below.
        if (!read_password(o_, key_, error)) return complain(error), 2;
        if (!prepare_game(o_, game_, error)) return complain("cannot read the map: " + error), 1;
        World& world = game_.world;
        if (o_.load) {
            if (!load_game_file(*o_.load, world, error))
                return complain("cannot load the saved game: " + error), 1;
        } else {
            game_.warp();
        }
        // Comes after the load, because without --seats the table that came with the saved game is
        // used.
        if (const int status = take_seats(); status != 0) return status;
        machine_ = std::make_unique<LockstepMachine>(world, [this] { return game_.ended(); });
        // Taken before the first order and day, so that state_at has a state to replay from when
        // the game diverges early.
        machine_->take_checkpoint();
        host_ = std::make_unique<LockstepHost>(*machine_);
        host_->window_days = world.seats.window_days;
        host_->clock_players = world.seats.clock_players;
        // Capped one below INT32_MAX before the narrowing, as day counts are int32_t.
        host_->end_day = int32_t(std::min<int64_t>(world.today.day_count + o_.days, INT32_MAX - 1));
        history_.follow(world.today);

        if (!server_.listen(QHostAddress(QString::fromStdString(o_.bind)), o_.port))
            return complain("cannot listen on port " + std::to_string(o_.port) + ": " +
                            server_.errorString().toStdString()),
                   1;
        // Asked of the server and not of the options: with port 0 the system picks the port, and
        // this is the one players must use. The port file is written once the server listens, so
        // whoever finds the number there can connect.
        const std::string port = std::to_string(server_.serverPort());
        say("hosting on port " + port);
        if (o_.port_file && !write_bytes(*o_.port_file, port + "\n", error))
            return complain("cannot write the port file: " + error), 1;
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        QObject::connect(&players_timer_, &QTimer::timeout, [this] { send_players(); });
        players_timer_.start(1000);
        QCoreApplication::exec();
        return status_;
    }

private:
    // A connection moves from hello to challenged when its Hello is accepted, and to playing when
    // it has proved the password and been given a seat. Broadcasts reach playing connections
    // alone. seat is a place in the seats table, counted from 0, and not a player number; it is -1
    // until a seat is given.
    struct Conn {
        NetLink* link = nullptr;  // the socket's child, gone with it
        // Set before the socket is shut. Messages may still be delivered after that, and the
        // received handler drops them when it sees this.
        bool closing = false;
        enum { hello, challenged, playing } stage = hello;
        Nonce nonce{};
        int seat = -1;
        std::string name;
        std::optional<Token> token;
        uint8_t group = 255;
    };

    static constexpr size_t max_waiting_connections = 16;
    static constexpr int join_wait_ms = 20000;

    // Who sits where is the game's (it goes into every save of it); the
    // connections are this session's.
    std::vector<Seat>& seats() { return game_.world.seats.seats; }
    uint8_t player_of(int seat) { return seats()[size_t(seat)].player; }

    // The seats as --seats hands them out (player k the k-th group), or as
    // the loaded game kept them; 0, or the exit status.
    int take_seats() {
        const World& world = game_.world;
        SeatTable& table = game_.world.seats;
        for (const uint8_t g : o_.seats)
            if (g < world.today.first_group || g > world.today.last_group || !world.groups[g])
                return complain("--seats: there is no group " + std::to_string(g)), 2;
        if (!o_.seats.empty()) {
            // The table is emptied first, so --seats given along with a saved game drops that
            // game's seats together with their token hashes.
            table = SeatTable{};
            // Places count from 0 and players from 1: handing out groups 3 and 5 makes player 1
            // lead group 3 and player 2 group 5.
            for (size_t k = 0; k < o_.seats.size(); ++k)
                table.seats.push_back(Seat{uint8_t(k + 1), {}, {o_.seats[k]}, std::nullopt});
            table.clock_players = o_.clock_players;
            table.window_days = o_.window_days;
        } else if (table.empty()) {
            return complain("--load: '" + *o_.load +
                            "' holds no network game's seats: give --seats, the groups to hand "
                            "out"),
                   2;
        } else {
            // The saved table keeps its own clock players and window unless the command line names
            // them, which the _given flags tell.
            if (o_.clock_players_given) table.clock_players = o_.clock_players;
            if (o_.window_given) table.window_days = o_.window_days;
        }
        if (const auto fault = seat_table_fault(table)) return complain("--seats: " + *fault), 2;
        // links_ shares its indices with the seats, so the number of seats must not change after
        // this.
        links_.assign(table.seats.size(), nullptr);
        for (const Seat& seat : table.seats)
            if (seat.token_hash)
                say("the seat of player " + std::to_string(seat.player) + " (" + seat.name +
                    ") waits for its player's token" +
                    ((o_.free_seats >> seat.player) & 1 ? ", or for anyone" : ""));
        return 0;
    }

    void accept() {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied here.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // Connections that have not joined are few: a flood of them is
            // turned away at the door.
            size_t waiting = 0;
            for (const auto& [other, oc] : conns_) waiting += oc.stage != Conn::playing ? 1 : 0;
            if (waiting >= max_waiting_connections) {
                complain("turning away " + s->peerAddress().toString().toStdString() +
                         ": too many connections waiting to join");
                s->abort();
                s->deleteLater();
                continue;
            }
            auto* link = new NetLink(s, Reader::host, s);
            conns_[s].link = link;
            QObject::connect(link, &NetLink::received, [this, s](const NetMessage& m) {
                // Looked up afresh for each message, because the connection may have left the
                // table since the handler was set.
                const auto it = conns_.find(s);
                if (it != conns_.end() && !it->second.closing) handle(s, it->second, m);
            });
            QObject::connect(link, &NetLink::refused,
                             [this, s](const QString& why) { close(s, why.toStdString()); });
            QObject::connect(s, &QTcpSocket::disconnected, [this, s] { gone(s); });
            // A connection that does not join within a while gives its place up.
            QTimer::singleShot(join_wait_ms, s, [this, s] {
                const auto it = conns_.find(s);
                if (it != conns_.end() && it->second.stage != Conn::playing)
                    close(s, "it did not join within " + std::to_string(join_wait_ms / 1000) +
                                 " seconds");
            });
        }
    }

    // Cuts the connection without telling the other end why; the reason is printed on this side.
    // abort may tell the disconnection at once, and gone then erases the entry, so a caller must
    // not touch its Conn after this call.
    void close(QTcpSocket* s, const std::string& why) {
        const auto it = conns_.find(s);
        if (it == conns_.end()) return;
        it->second.closing = true;
        complain("closing the connection from " + s->peerAddress().toString().toStdString() +
                 ": " + why);
        s->abort();
    }

    // Sends the reason before closing, cut to the length a message may have. disconnectFromHost
    // lets bytes already written leave first, where abort would throw them away.
    void refuse(QTcpSocket* s, const std::string& why) {
        conns_[s].closing = true;
        conns_[s].link->send(Refused{why.substr(0, max_reason_bytes)});
        s->flush();
        s->disconnectFromHost();
    }

    void gone(QTcpSocket* s) {
        const auto it = conns_.find(s);
        if (it == conns_.end()) return;
        // Copied out because the erase below ends the life of the Conn.
        const int seat = it->second.seat;
        const bool playing = it->second.stage == Conn::playing;
        conns_.erase(it);
        s->deleteLater();
        // Nothing is handed over for a connection that held no seat, nor once the game is
        // finished, when the players leave as a matter of course.
        if (!playing || seat < 0 || finished_) return;
        const Seat& st = seats()[size_t(seat)];
        // The link goes but the seat's token hash stays, so the player can take the seat again
        // with the token.
        links_[size_t(seat)] = nullptr;
        const uint8_t p = st.player;
        host_->leave(p);
        // The computer leads the groups from the host's stamp on, on every machine.
        for (const uint8_t g : st.groups) host_->give_as_host({Giver::editor(), SetPlayer{g, 0}});
        say("player " + std::to_string(p) + " (" + st.name + ") dropped at day " +
            std::to_string(game_.world.today.day_count) + ": the computer leads " +
            groups_text(st.groups));
        // The chain of ticks stops when a turn plays nothing, which may have happened while this
        // player was being waited for, so it is set going again.
        schedule();
    }

    // False once the connection is closed.
    bool handle(QTcpSocket* s, Conn& c, const NetMessage& m) {
        if (auto* hello = std::get_if<Hello>(&m)) {
            if (c.stage != Conn::hello) return close(s, "a second hello"), false;
            const std::string mine = own_version(o_);
            // Checked before the password is asked for. In lockstep each machine works out the
            // days itself from the same orders, so the two builds must be named exactly alike.
            if (hello->version != mine) {
                refuse(s, "this game runs build '" + mine + "'; yours is '" + hello->version +
                              "'");
                return false;
            }
            c.name = hello->name;
            c.token = hello->token;
            c.group = hello->group;
            // Drawn anew for each connection, so a response answers this challenge alone. What
            // crosses the wire is worked out from the key and the nonce; the password itself is
            // not sent.
            c.nonce = random_nonce();
            c.stage = Conn::challenged;
            c.link->send(Challenge{c.nonce});
            return true;
        }
        if (auto* response = std::get_if<Response>(&m)) {
            if (c.stage != Conn::challenged) return close(s, "a response out of turn"), false;
            if (!same_mac(response->mac, response_to(key_, c.nonce))) {
                refuse(s, "wrong password");
                return false;
            }
            return seat(s, c);
        }
        // Past this test c.seat is a valid place, since seat() fills it in before the stage
        // becomes playing; player_of indexes the table with it.
        if (c.stage != Conn::playing) return close(s, "a message before joining"), false;
        const uint8_t p = player_of(c.seat);
        if (auto* give = std::get_if<GiveOrder>(&m)) {
            // A refused order is reported on the host's side, and the player stays in the game.
            if (const auto refusal = host_->give(p, give->order))
                complain("player " + std::to_string(p) + "'s order is not stamped: " + *refusal);
            schedule();
        } else if (auto* digests = std::get_if<Digests>(&m)) {
            std::string error;
            const auto differs = host_->take_digests(p, *digests, error);
            if (!error.empty()) return close(s, error), false;
            // The first difference alone is announced. halted_ keeps tick from playing on, so the
            // host's day stands still while it waits for the player's save in a Diverged message.
            if (differs && !halted_) {
                halted_ = true;
                say("player " + std::to_string(p) + "'s state differs from the host's at day " +
                    std::to_string(*differs) + "; the game stops");
                for (auto& [other, oc] : conns_)
                    if (oc.stage == Conn::playing)
                        oc.link->send(Halt{*differs, "a divergence at day " +
                                                         std::to_string(*differs)});
            }
            schedule();
        } else if (auto* chat = std::get_if<Chat>(&m)) {
            // Player and name come from the connection and not from the message, so a chat line
            // carries the name given at the hello.
            const ChatLine line{p, c.name, chat->text};
            if (!o_.quiet) say("chat " + c.name + ": " + chat->text);
            for (auto& [other, oc] : conns_)
                if (oc.stage == Conn::playing) oc.link->send(line);
        } else if (auto* diverged = std::get_if<Diverged>(&m)) {
            name_difference(p, *diverged);
            return false;
        }
        return true;
    }

    // Finds a seat by the token, or else by the wished group, or else the first open one, and then
    // brings the newcomer up to date. The steps from the grant to the broadcast of the seats must
    // keep their order. Returns false when the connection was refused or closed, after which c
    // must not be used.
    bool seat(QTcpSocket* s, Conn& c) {
        int chosen = -1;
        std::vector<Seat>& table = seats();
        if (c.token) {
            const TokenHash h = token_hash(*c.token);
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].token_hash == h) chosen = int(i);
            if (chosen < 0) return refuse(s, "that token holds no seat of this game"), false;
            if (links_[size_t(chosen)])
                return refuse(s, "that seat's player is still in the game"), false;
        } else {
            // A seat once taken waits for its player's token, unless the
            // host lets anyone have it.
            const auto open = [&](size_t i) {
                // free_seats has one bit for each player number: the value 4, which is bit 2,
                // opens player 2's seat to anyone although it has a token hash.
                return !links_[i] &&
                       (!table[i].token_hash || ((o_.free_seats >> table[i].player) & 1) != 0);
            };
            // The first pass wants an open seat that holds the wished group; the second settles
            // for the first open seat of the table.
            for (size_t i = 0; i < table.size() && chosen < 0; ++i)
                if (open(i) && std::find(table[i].groups.begin(), table[i].groups.end(), c.group) !=
                                   table[i].groups.end())
                    chosen = int(i);
            for (size_t i = 0; i < table.size() && chosen < 0; ++i)
                if (open(i)) chosen = int(i);
            if (chosen < 0) {
                // A seat without a link at this point is one kept by its token hash, since an open
                // one would have been chosen above.
                for (size_t i = 0; i < table.size(); ++i)
                    if (!links_[i])
                        return refuse(s,
                                      "the seats left are kept for their players, who come "
                                      "back with their tokens"),
                               false;
                return refuse(s, "every seat of this game is taken"), false;
            }
        }
        // What was stamped before this player reaches the others first: the
        // catch-up then holds it once, among the host's orders to carry out.
        if (auto g = host_->grant()) broadcast(*g);
        Seat& st = table[size_t(chosen)];
        const bool back = c.token.has_value();
        // Each join gets a new token, a return included. The new hash replaces the old one, so the
        // earlier token holds no seat from here on. The table, and with it each save, keeps the
        // hash and not the token.
        const Token token = random_token();
        st.token_hash = token_hash(token);
        st.name = c.name;
        links_[size_t(chosen)] = s;
        c.seat = chosen;
        // Set after the grant above went out, because a broadcast reaches playing connections and
        // this one is to get those orders through the catch-up.
        c.stage = Conn::playing;
        const uint8_t p = st.player;
        std::string error;
        // Made after the seat was filled in, so the save the newcomer loads already holds its name
        // and token hash.
        const auto save = save_game_bytes(game_.world, error);
        if (!save) return close(s, "cannot save the game for it: " + error), false;
        // The welcome must be the first of these messages: a player that gets a grant or the seats
        // before it gives up with an error.
        c.link->send(Welcome{p, token, own_version(o_), *save});
        c.link->send(host_->catch_up());
        host_->join(p);
        // Every machine's save then holds the seat as it is now.
        broadcast(Seats{game_.world.seats});
        say("player " + std::to_string(p) + " (" + c.name + ") " + (back ? "rejoined" : "joined") +
            " at day " + std::to_string(game_.world.today.day_count) + " for " +
            groups_text(st.groups));
        // In a game under way the computer has been leading these groups, so an order hands them
        // to the player. Before the start nothing is handed over here; start() does it for the
        // whole table once the last seat is filled.
        if (started_) {
            for (const uint8_t g : st.groups)
                host_->give_as_host({Giver::editor(), SetPlayer{g, p}});
        } else if (std::all_of(links_.begin(), links_.end(),
                               [](const QTcpSocket* x) { return x != nullptr; })) {
            start();
        }
        // The seats as they stand, for a window's lobby (a headless player
        // reads past it).
        broadcast(lobby());
        schedule();
        return true;
    }

    // Lists groups and not seats, up to max_players of them: a seat with two groups gives two
    // lines. A seat whose player dropped still shows that player, as its token hash remains; one
    // not yet taken shows 0.
    Lobby lobby() const {
        Lobby l;
        for (const Seat& seat : game_.world.seats.seats)
            for (const uint8_t g : seat.groups)
                if (l.seats.size() < max_players)
                    l.seats.push_back({g, seat.token_hash ? seat.player : uint8_t(0)});
        l.clock_players = uint16_t(game_.world.seats.clock_players & every_clock_player);
        l.started = started_;
        return l;
    }

    void start() {
        started_ = true;
        const day& t = game_.world.today;
        // Given as stamped orders and not done to the host's world directly, so that the players'
        // machines carry them out on the same day as this one.
        host_->give_as_host({Giver::editor(), StartWatching{}});
        // A saved game plays on at its own speed unless told otherwise.
        if (!o_.load || o_.speed_given)
            host_->give_as_host(
                {Giver::editor(), SetSpeed{t.pulses_per_day, int16_t(o_.speed - 1)}});
        for (const Seat& seat : seats())
            for (const uint8_t g : seat.groups)
                host_->give_as_host({Giver::editor(), SetPlayer{g, seat.player}});
        say("the game starts at day " + std::to_string(t.day_count));
        started_at_ = std::chrono::steady_clock::now();
        // With step_ms set, the timer paces the game and schedule does nothing. Without it, ticks
        // follow one another as fast as the days can be played.
        if (o_.step_ms > 0) {
            QObject::connect(&step_timer_, &QTimer::timeout, [this] { tick(); });
            step_timer_.start(o_.step_ms);
        }
    }

    // Queues one tick for a later turn of the event loop, so that sockets are served between
    // ticks. The flag lets a burst of messages queue a single tick between them.
    void schedule() {
        if (o_.step_ms > 0 || tick_queued_) return;
        tick_queued_ = true;
        QTimer::singleShot(0, [this] {
            // Cleared before the tick runs, because tick may itself queue the next one.
            tick_queued_ = false;
            tick();
        });
    }

    // A copy of the keys: closing a socket may make gone erase its entry, which would upset a loop
    // over conns_ itself.
    std::vector<QTcpSocket*> sockets() const {
        std::vector<QTcpSocket*> out;
        for (const auto& [s, c] : conns_) out.push_back(s);
        return out;
    }

    void broadcast(const NetMessage& m) {
        for (auto& [s, c] : conns_)
            if (c.stage == Conn::playing) c.link->send(m);
    }

    // One turn of the host: it plays some days, grants them to the players and ends the game when
    // the last day is reached. It does nothing before the start, after a divergence or after the
    // end.
    void tick() {
        if (!started_ || halted_ || finished_) return;
        const day& t = game_.world.today;
        // The setting counts the days beyond the first, so 9 makes a step of 10 days.
        const int step = std::clamp(int(t.extra_days_per_step) + 1, 1, 32768);
        // Days up to the one to save at, never past it before it is saved.
        const auto days = [&] {
            if (!o_.save_at || saved_at_) return step;
            // With a save due at day 100, steps of 10 days and the world at day 95 this gives 5,
            // so play halts exactly on day 100. On or past that day it gives 0 until save_now has
            // run.
            return int(std::clamp<int64_t>(int64_t(*o_.save_at) - t.day_count, 0, step));
        };
        const auto save_if_due = [&] {
            if (o_.save_at && !saved_at_ && t.day_count >= *o_.save_at) save_now();
        };
        // Also looked at before playing: if the day is already due, days() would give 0 and
        // nothing could be played.
        save_if_due();
        int played = 0;
        if (o_.step_ms > 0) {
            played = host_->play(days());
        } else {
            // Unthrottled: some milliseconds of days, then the messages (fewer
            // hand-overs between the processes, which a busy machine delays).
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            do {
                const int n = host_->play(days());
                played += n;
                save_if_due();
                // Zero means that no day can be played just now, and without the break the loop
                // would spin for the rest of its 20 milliseconds.
                if (n == 0) break;
            } while (std::chrono::steady_clock::now() < until);
        }
        save_if_due();
        // One grant covers what this whole turn played, and the players' machines go no further
        // than they have been granted.
        if (auto g = host_->grant()) broadcast(*g);
        const int32_t today = t.day_count;
        if (today >= host_->end_day || game_.ended()) {
            // The end waits until each player still in the game has reached this day too; those
            // who dropped are not waited for.
            bool all = true;
            for (const Seat& seat : seats())
                if (host_->joined(seat.player) && host_->reached(seat.player) < today) all = false;
            if (all) return finish();
        }
        // When nothing was played no new tick is queued here; the next order, digest, join or
        // departure calls schedule again.
        if (played > 0) schedule();
    }

    // The game as it stands, seats and all, while play goes on: as a host
    // saves mid-game, to host it again later.
    void save_now() {
        // Set before the writing, so a save that fails is not tried again on later ticks and does
        // not hold play at this day.
        saved_at_ = true;
        std::string error;
        const auto bytes = save_game_bytes(game_.world, error);
        if (!bytes || !write_file_atomically(*o_.save, *bytes, error)) {
            complain("cannot save the game: " + error);
            status_ = 1;
            return;
        }
        say("saved the game of day " + std::to_string(game_.world.today.day_count) + " to " +
            *o_.save);
        schedule();
    }

    void finish() {
        // Comes first, as it keeps gone from treating the departures below as drops and keeps
        // further ticks from playing.
        finished_ = true;
        const int32_t today = game_.world.today.day_count;
        broadcast(End{today});
        // Sent off now, because writing the outputs below keeps the event loop from running for a
        // while.
        for (QTcpSocket* s : sockets()) s->flush();
        if (o_.record) {
            Bytes bytes;
            // The record file is the encoded orders laid end to end, in the order they were
            // recorded.
            for (const RecordedOrder& r : game_.world.record.entries()) encode_order(r, bytes);
            std::string error;
            if (!write_file_atomically(*o_.record, bytes, error))
                complain("cannot write the record: " + error), status_ = 1;
        }
        if (!write_outputs(o_, game_.world, history_)) status_ = 1;
        const std::chrono::duration<double, std::milli> taken =
            std::chrono::steady_clock::now() - started_at_;
        say("the game ends at day " + std::to_string(today) + " after " +
            std::to_string(int64_t(taken.count())) + " ms of play");
        // A disconnection may be told at once and leave the table.
        for (QTcpSocket* s : sockets()) s->disconnectFromHost();
        // The event loop runs on for 200 ms so that the last bytes and the disconnections can go
        // out before the program quits.
        QTimer::singleShot(200, [] { QCoreApplication::quit(); });
    }

    // Plays the host's own state of that day again in one game, loads the player's save into
    // another and names the first thing in which the two differ. Whatever comes of it, the players
    // are told and the session ends with status 3.
    void name_difference(uint8_t p, const Diverged& d) {
        std::string text;
        // Two games apart from the one being played, so that neither the replay nor the player's
        // save touches game_.
        HeadlessGame mine, theirs;
        std::string error;
        if (!prepare_game(o_, mine, error) || !prepare_game(o_, theirs, error) ||
            !state_at(*machine_, d.day, mine, error)) {
            text = "the host cannot play its state of that day again: " + error;
        } else if (!load_game_bytes(d.save, theirs.world, error)) {
            text = "player " + std::to_string(p) + "'s save does not load: " + error;
        } else if (const auto diff = first_difference(mine.world, theirs.world)) {
            text = "player " + std::to_string(p) + " differs from the host at day " +
                   std::to_string(d.day) + ": " + difference_text(*diff);
        } else {
            text = "player " + std::to_string(p) + "'s save of day " + std::to_string(d.day) +
                   " equals the host's";
        }
        write_divergence(o_, "host", mine.world);
        say(text);
        broadcast(Halt{d.day, text.substr(0, max_reason_bytes)});
        finished_ = true;
        status_ = 3;
        for (QTcpSocket* s : sockets()) s->flush();
        QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    }

    void send_players() {
        if (finished_) return;
        Players list;
        const int32_t today = game_.world.today.day_count;
        for (const Seat& st : seats()) {
            // A seat without a token hash has not been taken by anybody, so there is no player to
            // list.
            if (!st.token_hash) continue;
            const uint8_t p = st.player;
            // The delay is how many days the player is behind the host. With a window of 30 days a
            // player 15 days behind still counts as playing and one 16 days behind as lagging. A
            // dropped player is listed with a delay of 0.
            const int32_t delay = host_->joined(p) ? today - host_->reached(p) : 0;
            const PlayerState state = !host_->joined(p)            ? PlayerState::dropped
                                      : delay > o_.window_days / 2 ? PlayerState::lagging
                                                                   : PlayerState::playing;
            list.players.push_back({p, st.name, state, delay});
        }
        broadcast(list);
    }

    const NetOptions& o_;
    QByteArray key_;
    HeadlessGame game_;
    std::unique_ptr<LockstepMachine> machine_;
    // Made from *machine_ and declared after it, so it is destroyed first.
    std::unique_ptr<LockstepHost> host_;
    History history_;
    QTcpServer server_;
    QTimer players_timer_, step_timer_;
    // The connection of each seat (by its place in the seats), when its player is in.
    std::vector<QTcpSocket*> links_;
    std::map<QTcpSocket*, Conn> conns_;
    bool started_ = false, halted_ = false, finished_ = false, tick_queued_ = false,
         saved_at_ = false;
    std::chrono::steady_clock::time_point started_at_;
    int status_ = 0;
};

// ---------------------------------------------------------------- player

class Player {
public:
    explicit Player(const NetOptions& o) : o_(o) {}
    // Closing the socket in its own destructor could still signal a disconnection, and host_gone
    // would then run when the members declared after the socket are already destroyed.
    ~Player() { QObject::disconnect(&socket_, nullptr, nullptr, nullptr); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Checks what is local first, the name, password, orders, map and token, so that a bad setting
    // ends the run before the host is called. The hello goes out once the socket is connected. The
    // status is 1 when the host refuses or cannot be reached, 3 after a halt and 4 when the host
    // drops.
    int run() {
        began_ = std::chrono::steady_clock::now();
        std::string error;
        if (!plain_text(o_.name, max_name_bytes))
            return complain("--name must be plain text of at most 32 bytes"), 2;
        if (!read_password(o_, key_, error)) return complain(error), 2;
        if (o_.orders && !read_player_script(*o_.orders, file_orders_, error))
            return complain("cannot read the orders: " + error), 1;
        if (!prepare_game(o_, game_, error)) return complain("cannot read the map: " + error), 1;
        if (o_.token && !read_token(error)) return complain("--token: " + error), 2;
        link_ = std::make_unique<NetLink>(&socket_, Reader::player);
        QObject::connect(link_.get(), &NetLink::received, [this](const NetMessage& m) {
            if (!done_) handle(m);
        });
        // Play goes on after a whole batch of messages has been read, so grants that arrive
        // together are taken before their days are played.
        QObject::connect(link_.get(), &NetLink::batch_read, [this] { tick(); });
        QObject::connect(link_.get(), &NetLink::refused, [this](const QString& why) {
            if (done_) return;
            complain("the host sent a bad message: " + why.toStdString());
            stop(1);
        });
        QObject::connect(&socket_, &QTcpSocket::connected, [this] {
            link_->send(Hello{own_version(o_), o_.name, o_.group, token_});
        });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { host_gone(); });
        // Reported here until the welcome has made the machine; after that a lost connection is
        // told through disconnected and host_gone.
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
            if (!machine_ && !done_) {
                complain("cannot reach the host: " + socket_.errorString().toStdString());
                stop(1);
            }
        });
        socket_.connectToHost(QString::fromStdString(o_.address), o_.port);
        QCoreApplication::exec();
        return status_;
    }

private:
    // No file yet: the first join, which writes it. Otherwise it holds a
    // token and nothing else, in a file of its own.
    bool read_token(std::string& error) {
        const std::string& path = *o_.token;
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(path, ec);
        // Tested before ec, because a missing file may set ec as well and is no error here.
        if (status.type() == std::filesystem::file_type::not_found) return true;
        if (ec) return error = "cannot look at '" + path + "': " + ec.message(), false;
        // symlink_status looks at the link itself and does not follow it, which is what makes this
        // test possible.
        if (status.type() == std::filesystem::file_type::symlink)
            return error = "'" + path + "' is a symbolic link, not a token file of its own", false;
        std::vector<uint8_t> bytes;
        if (!read_file_capped(path, token_bytes, bytes, error)) return false;
        if (bytes.size() != token_bytes)
            return error = "'" + path + "' holds " + std::to_string(bytes.size()) +
                           " bytes, not a token of " + std::to_string(token_bytes),
                   false;
        std::copy(bytes.begin(), bytes.end(), token_.emplace().begin());
        return true;
    }

    // The first reason to stop wins. Without done_, the disconnection below would reach host_gone,
    // which would report a dropped host and set status 4.
    void stop(int status) {
        if (done_) return;
        done_ = true;
        status_ = status;
        socket_.flush();
        socket_.disconnectFromHost();
        // Queued and not called directly: a quit before exec has begun has no effect, while a
        // queued one is carried out by it.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    }

    void handle(const NetMessage& m) {
        std::string error;
        if (auto* c = std::get_if<Challenge>(&m)) {
            link_->send(Response{response_to(key_, c->nonce)});
        } else if (auto* r = std::get_if<Refused>(&m)) {
            complain("the host refused: " + r->reason);
            stop(1);
        } else if (auto* w = std::get_if<Welcome>(&m)) {
            welcome(*w);
        } else if (auto* g = std::get_if<Grant>(&m)) {
            if (!machine_) return complain("a grant before the welcome"), stop(1);
            if (!machine_->take(*g, error)) return complain(error), stop(1);
        } else if (auto* h = std::get_if<Halt>(&m)) {
            say("the host stops the game at day " + std::to_string(h->day) + ": " + h->reason);
            // A machine that found the divergence itself has already written its files in tick.
            if (machine_ && !machine_->diverged) {
                // That day's state: played up to it when behind (the grants
                // reach it), played again from a checkpoint when past it.
                World& world = game_.world;
                if (world.today.day_count < h->day) {
                    // Lowering the grant to the halt's day makes play stop there, so INT32_MAX
                    // merely means as far as granted.
                    machine_->granted = std::min(machine_->granted, h->day);
                    machine_->play(INT32_MAX);
                }
                HeadlessGame then;
                if (world.today.day_count == h->day)
                    write_divergence(o_, "player-" + std::to_string(player_), world);
                else if (prepare_game(o_, then, error) && state_at(*machine_, h->day, then, error))
                    write_divergence(o_, "player-" + std::to_string(player_), then.world);
            }

            stop(3);
        } else if (auto* line = std::get_if<ChatLine>(&m)) {
            if (!o_.quiet) say("chat " + line->name + ": " + line->text);
        } else if (auto* e = std::get_if<End>(&m)) {
            // Just noted: tick plays on and ends the run once this machine has reached that day
            // itself.
            end_day_ = e->day;
        } else if (auto* seats = std::get_if<Seats>(&m)) {
            // Kept for this machine's own save, should the host drop.
            if (!machine_) return complain("the seats before the welcome"), stop(1);
            const World& w = game_.world;
            // The groups are checked against this machine's own world, since the table is about to
            // become part of it.
            const auto fault = seat_table_fault(seats->table, [&](uint8_t g) {
                return g >= w.today.first_group && g <= w.today.last_group && w.groups[g];
            });
            if (fault) return complain("the host's seats are not sound: " + *fault), stop(1);
            game_.world.seats = std::move(seats->table);
        }
    }

    // Puts the host's save in place of the default world and builds the machine on it. Grants and
    // seats are accepted after this, because handle tests for machine_.
    void welcome(const Welcome& w) {
        std::string error;
        if (!load_game_bytes(w.save, game_.world, error)) {
            complain("the host's game does not load: " + error);
            return stop(1);
        }
        player_ = w.player;
        // Written before play begins, since after a drop the token is what takes the seat back. A
        // failure is reported but does not end the game, which can go on without the file.
        if (o_.token && !write_private_file(*o_.token, w.token, error))
            complain("cannot keep the token: " + error);
        machine_ = std::make_unique<LockstepMachine>(game_.world, [this] { return game_.ended(); });
        machine_->take_checkpoint();
        if (o_.test_diverge) {
            const int32_t at = *o_.test_diverge;
            // Adds 1 to the money of the first country present on the chosen day, on this machine
            // alone, so that its state parts from the host's and the handling of a divergence can
            // be tried.
            machine_->before_day = [at](World& world) {
                if (world.today.day_count == at) {
                    for (int c = world.today.first_country; c <= world.today.last_country; ++c)
                        if (world.countries[size_t(c)]) {
                            world.countries[size_t(c)]->money += 1;
                            break;
                        }
                }
            };
        }
        history_.follow(game_.world.today);
        // The file's dates read on the calendar of the game joined.
        if (!file_orders_.empty() && script_.empty())
            script_ = player_script_days(file_orders_, game_.world.today);
        // Orders of days before the seat was taken again are not given twice.
        while (next_script_ < script_.size() &&
               script_[next_script_].day_count < game_.world.today.day_count)
            ++next_script_;
        // The orders that came with the loaded record are passed over, so report_delays looks at
        // those added from now on.
        record_seen_ = game_.world.record.entries().size();
        if (!o_.quiet)
            say("joined as player " + std::to_string(int(player_)) + " at day " +
                std::to_string(game_.world.today.day_count) + ", " +
                std::to_string(int64_t(ms_since(began_))) + " ms after start");
    }

    // One turn of the player: it plays what is granted, sends the digests and gives the orders now
    // due, then looks for a divergence, a planned drop and the end. It does nothing before the
    // welcome or once this machine has reported a divergence.
    void tick() {
        if (!machine_ || done_ || reported_) return;
        World& world = game_.world;
        // A limited portion at a time, so that the event loop can read the socket between turns.
        machine_->play(400);
        if (Digests d = machine_->take_digests(); !d.digests.empty()) {
            // Long runs are cut into messages of at most max_digests, each with the day of its own
            // first digest. If the limit were 100, then 250 digests from day 500 would go out as
            // parts starting at days 500, 600 and 700.
            for (size_t at = 0; at < d.digests.size(); at += max_digests) {
                Digests part{d.first_day + int32_t(at), {}};
                part.digests.assign(d.digests.begin() + ptrdiff_t(at),
                                    d.digests.begin() +
                                        ptrdiff_t(std::min(d.digests.size(), at + max_digests)));
                link_->send(part);
            }
        }
        report_delays();
        while (next_script_ < script_.size() &&
               script_[next_script_].day_count <= world.today.day_count) {
            // The order is not carried out here. It goes to the host to be stamped and takes
            // effect when this machine reaches it among the granted orders; the time and day kept
            // in sent_ tell how long that took.
            link_->send(GiveOrder{sequence_++, script_[next_script_++].order});
            sent_.push_back({std::chrono::steady_clock::now(), world.today.day_count});
        }
        if (machine_->diverged) {
            say("this machine's state differs from the host's at day " +
                std::to_string(*machine_->diverged));
            write_divergence(o_, "player-" + std::to_string(player_), world);
            std::string error;
            // The host loads this save beside its own state of that day to name the first
            // difference.
            const auto save = save_game_bytes(world, error);
            if (save) link_->send(Diverged{*machine_->diverged, *save});
            reported_ = true;  // plays no more: waits for the host's word
            return;
        }
        if (o_.drop_at && world.today.day_count >= *o_.drop_at) {
            say("leaving the game at day " + std::to_string(world.today.day_count));
            // Set before the abort, so that host_gone does not report a dropped host. The host
            // sees a connection lost without a word, and status_ stays as it was.
            done_ = true;
            socket_.abort();
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            return;
        }
        if (end_day_ && world.today.day_count >= *end_day_) {
            if (!write_outputs(o_, world, history_)) status_ = 1;
            if (!o_.quiet) say("the game ends at day " + std::to_string(world.today.day_count));
            return stop(status_);
        }
        // Granted days are still left, so another turn is queued. When the machine waits for a
        // grant, the next batch of messages calls tick again.
        if (!machine_->waiting()) QTimer::singleShot(0, [this] { tick(); });
    }

    static double ms_since(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t)
            .count();
    }

    // When each order of ours took effect here, after how long.
    void report_delays() {
        // Pairs this player's new entries in the record with the orders sent, first in, first out,
        // and so relies on the host stamping them in the order they were given.
        const auto& entries = game_.world.record.entries();
        const day& t = game_.world.today;
        for (; record_seen_ < entries.size(); ++record_seen_) {
            const RecordedOrder& r = entries[record_seen_];
            if (r.order.by != Giver::player(player_) || sent_.empty()) continue;
            const auto [when, given_on] = sent_.front();
            // Taken off even when nothing is printed, so that the pairs stay in step.
            sent_.pop_front();
            if (o_.quiet) continue;
            say("order given on day " + std::to_string(given_on) + " took effect on day " +
                std::to_string(r.day_count) + ", " + std::to_string(int64_t(ms_since(when))) +
                " ms later (steps of " + std::to_string(int(t.extra_days_per_step) + 1) +
                " days)");
        }
    }

    void host_gone() {
        if (done_) return;
        say("the host dropped; the game is paused here at day " +
            std::to_string(game_.world.today.day_count));
        // The seats the host sent were stored in this world, so the save carries them and can be
        // hosted again with its seats.
        if (machine_ && o_.save) {
            std::string error;
            const auto bytes = save_game_bytes(game_.world, error);
            if (!bytes || !write_file_atomically(*o_.save, *bytes, error))
                complain("cannot save the game: " + error);
            else
                say("saved to " + *o_.save + "; it may be hosted again");
        }
        stop(4);
    }

    const NetOptions& o_;
    QByteArray key_;
    HeadlessGame game_;
    std::unique_ptr<LockstepMachine> machine_;
    std::unique_ptr<NetLink> link_;
    QTcpSocket socket_;
    History history_;
    // Empty when no token file was named or the file does not exist yet; the hello then asks for a
    // seat without one.
    std::optional<Token> token_;
    std::vector<FileOrder> file_orders_;
    // The file's orders with their days worked out on the calendar of the joined game, which is
    // known only after the welcome.
    std::vector<RecordedOrder> script_;
    size_t next_script_ = 0;
    uint32_t sequence_ = 0;
    uint8_t player_ = 0;
    std::optional<int32_t> end_day_;
    std::chrono::steady_clock::time_point began_;
    // When each order was sent and on which day, oldest first, until it shows up in the record.
    std::deque<std::pair<std::chrono::steady_clock::time_point, int32_t>> sent_;
    size_t record_seen_ = 0;
    bool done_ = false, reported_ = false;
    int status_ = 0;
};

}  // namespace

// Runs one session and returns the program's exit status, which is 2 when the options cannot be
// read.
int net_main(const std::vector<std::string>& args) {
    const auto parsed = parse_net_options(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        complain(*error + "\nTry 'kestrova-sim --help'.");
        return 2;
    }
    const NetOptions& o = std::get<NetOptions>(parsed);
    int argc = 1;
    char name[] = "kestrova-sim";
    char* argv[] = {name, nullptr};
    // Made before the host or player, whose sockets and timers need it. It gets the program's name
    // alone, since the arguments were parsed above; argc and argv must live as long as it does.
    QCoreApplication app(argc, argv);
    // The host is a temporary that is destroyed at the end of this statement, while the
    // application object still exists.
    if (o.host) return Host(o).run();
    return Player(o).run();
}

}  // namespace kestrova
