/*
 * Runs one end of a network game in which each machine plays the same days with the same orders.
 * The host takes each socket through the stages hello, challenged and playing, stamps orders and
 * broadcasts grants; a player sends its orders, plays the days granted to it and sends back
 * digests of them. pulse() drives either end, and arriving messages move it on in between. lobby_
 * holds who leads which group, seats_ who belongs to the game, and world_.seats the form of both
 * that goes into a save. stop() ends the session once, with the first reason given.
 */
#include "app/net_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <sstream>

#include "app/world_json.h"

#include "simulation/command.h"
#include "world/build_id.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/save_file.h"
#include "world/services.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {

using namespace net;

namespace {

// Counts only connections that have not joined yet, so players in the game never use up these
// places.
constexpr size_t max_waiting_connections = 16;
constexpr int join_wait_ms = 20000;
// The players' list goes out every this many pulses (a second).
constexpr int members_every_pulses = 2;
// Used for a new game; a saved network game brings its own window.
constexpr int32_t default_window_days = 64;

// How long the host waits for a diverged player's save of its day, and a
// diverged player for the host's word, before each stops all the same.
constexpr int divergence_wait_ms = 10000;
// Days between a machine's checkpoints: a divergence's day is played again
// from the last one before it (the host may be a window of days ahead).
constexpr int32_t checkpoint_every_days = 32;

// The machine's state at the end of a day it has played past: its last
// checkpoint at or before that day, played on with the orders it gave. A
// copy of the world holds the countries' places that a save does not.
std::unique_ptr<World> state_at(const LockstepMachine& machine, int32_t day, std::string& error) {
    // The checkpoints stand in order of day, so the last match is the nearest: with checkpoints at
    // days 100, 132 and 164, day 150 starts from 132 and plays 18 days. The null return covers a
    // day older than all that are kept.
    const Checkpoint* from = nullptr;
    for (const Checkpoint& c : machine.checkpoints)
        if (c.day_count <= day) from = &c;
    if (!from) {
        error = "no state of this game is kept from before day " + std::to_string(day);
        return nullptr;
    }
    auto into = std::make_unique<World>(machine.world);
    // Off, as the orders carried out below are already in the machine's own record.
    into->record.recording = false;
    if (!load_game_bytes(from->save, *into, error)) return nullptr;
    // Read from the machine's world, not from the copy. record_size is how many orders the record
    // held at the checkpoint, so it is also the index of the first one to carry out again.
    const auto& orders = machine.world.record.entries();
    Running running(*into);
    size_t next = from->record_size;
    while (into->today.day_count < day) {
        // A day's orders are given before that day is played. Those stamped for the target day
        // itself are left out, because the loop ends on reaching it: for day 150 the last orders
        // given are those of day 149.
        while (next < orders.size() && orders[next].day_count == into->today.day_count)
            execute(*into, orders[next++].order);
        running.play_day();
    }
    return into;
}

// These four are the orders that order() allows only to those for whom may_use_clock() holds.
bool clock_order(const Command& c) {
    return std::holds_alternative<SetSpeed>(c) || std::holds_alternative<SetLevel>(c) ||
           std::holds_alternative<TogglePause>(c) || std::holds_alternative<Pause>(c);
}

// The start, the watching and the editor's opening and closing are the
// host's alone.
bool host_only(const Command& c) {
    return std::holds_alternative<StartAs>(c) || std::holds_alternative<StartWatching>(c) ||
           std::holds_alternative<AwaitStart>(c) || std::holds_alternative<EnterEditor>(c) ||
           std::holds_alternative<LeaveEditor>(c);
}

}  // namespace

NetSession::NetSession(World& world, std::function<bool()> ended, QObject* parent)
    : QObject(parent), world_(world), ended_(std::move(ended)) {}

NetSession::~NetSession() {
    // The sockets' signals must not reach a session half gone.
    for (auto& [s, c] : conns_) QObject::disconnect(s, nullptr, this, nullptr);
    if (socket_) QObject::disconnect(socket_.get(), nullptr, this, nullptr);
    if (server_) server_->close();
}

std::string NetSession::own_version(const std::string& asked) const {
    // The host compares versions for equality, so a long build id must be cut to the same length
    // on both ends. A version that was asked for is used as it is.
    return asked.empty() ? build_id().substr(0, max_version_bytes) : asked;
}

std::string NetSession::name_of(uint8_t player) const {
    // Looks in the list last sent or received, so a player who is not on it yet has an empty name.
    for (const Member& m : members_)
        if (m.player == player) return m.name;
    return {};
}

bool NetSession::may_use_clock() const {
    // Player p is bit p of the mask: with 0x0A, player 3 tests 8 and may, player 2 tests 4 and may
    // not. The host may whatever the mask says, and a machine with no player number yet may not.
    return is_host() || (own_player_ >= 1 && (lobby_.clock_players & (1u << own_player_)) != 0);
}

uint16_t NetSession::port() const {
    // Asked of the server and not of the settings, since port 0 there lets the system choose. 0 is
    // given while nothing listens.
    return server_ ? server_->serverPort() : 0;
}

void NetSession::heard(uint8_t player, const std::string& name, const std::string& text) {
    TalkLine line{player, QString::fromStdString(name), QString::fromStdString(text)};
    transcript_.push_back(line);
    // The oldest line goes once there are more than 200, so a long game's talk does not grow
    // without end.
    if (transcript_.size() > 200) transcript_.erase(transcript_.begin());
    emit talk(player, line.name, line.text);
}

void NetSession::stop(const QString& reason) {
    // An end is often noticed twice, say by a halt and then by the socket closing. The first
    // reason stands and the signal is emitted once.
    if (stopped_) return;
    stopped_ = true;
    emit stopped(reason);
}

// ---------------------------------------------------------------- host

bool NetSession::host(const HostSettings& settings, std::string& error) {
    const day& today = world_.today;
    if (!plain_text(settings.name, max_name_bytes) || settings.name.empty()) {
        error = "the name must be plain text of 1 to 32 bytes";
        return false;
    }
    // A saved network game is hosted again with its own seats.
    const bool again = !world_.seats.empty();
    // The range is tested before groups is indexed, so any byte may be asked about, including one
    // from a saved table.
    const auto is_group = [&](uint8_t g) {
        return g >= today.first_group && g <= today.last_group && world_.groups[g];
    };
    // All checks come before the server listens, so a refused setup opens no port.
    if (again) {
        if (const auto fault = seat_table_fault(world_.seats, is_group)) {
            error = "the saved seats are not sound: " + *fault;
            return false;
        }
    } else {
        if (settings.groups.empty() || settings.groups.size() > max_players) {
            error = "a network game hands out 1 to 8 groups";
            return false;
        }
        for (const uint8_t g : settings.groups)
            if (!is_group(g)) {
                error = "there is no group " + std::to_string(g);
                return false;
            }
    }
    key_ = password_key(settings.password);
    version_ = own_version(settings.version);
    own_name_ = settings.name;
    own_player_ = 1;
    server_ = std::make_unique<QTcpServer>();
    // On failure the server is dropped again, and port() goes back to 0.
    if (!server_->listen(QHostAddress(QString::fromStdString(settings.bind)), settings.port)) {
        error = server_->errorString().toStdString();
        server_.reset();
        return false;
    }
    lobby_ = Lobby{};
    int32_t window = default_window_days;
    if (again) {
        // Each seat waits for its player's old token; the host sits in the
        // first, whoever held it when the game was saved.
        const SeatTable& table = world_.seats;
        bool host_seated = false;
        for (const kestrova::Seat& kept : table.seats) {
            // The host is player 1 in each game it hosts, so the seat saved for player 1 becomes
            // its own: it takes the host's present name and loses its token hash, so that no one
            // can claim it with a token. The other seats are marked as kept, which gone() looks at
            // when a player leaves before the start.
            const bool host_seat = kept.player == own_player_;
            host_seated = host_seated || host_seat;
            seats_.push_back({kept.player, host_seat ? own_name_ : kept.name,
                              host_seat ? std::nullopt : kept.token_hash, nullptr, !host_seat});
            // One lobby line for each group, so a player who held two groups has two lines. The
            // list stops at max_players lines.
            for (const uint8_t g : kept.groups)
                if (lobby_.seats.size() < max_players) lobby_.seats.push_back({g, kept.player});
        }
        // A table that names no player 1 still needs a seat for the host, and it goes first.
        if (!host_seated)
            seats_.insert(seats_.begin(), {own_player_, own_name_, {}, nullptr, false});
        // Seats never taken are free for anyone.
        seats_.erase(std::remove_if(seats_.begin(), seats_.end(),
                                    [this](const Seat& x) {
                                        // A seat without a hash could never be matched to a
                                        // returning player. Removing it also frees its number,
                                        // which seat() looks for when someone new joins.
                                        return x.player != own_player_ && !x.token_hash;
                                    }),
                     seats_.end());
        // A group whose holder lost the seat just now goes back to nobody, or the lobby would name
        // a player who does not exist.
        for (LobbySeat& ls : lobby_.seats)
            if (!seat_of(ls.player)) ls.player = 0;
        lobby_.clock_players = uint16_t(table.clock_players & every_clock_player);
        window = table.window_days;
    } else {
        for (const uint8_t g : settings.groups) {
            // A group named twice is handed out once: 2,5,2 gives lines for 2 and 5.
            if (std::any_of(lobby_.seats.begin(), lobby_.seats.end(),
                            [g](const LobbySeat& s) { return s.group == g; }))
                continue;
            lobby_.seats.push_back({g, 0});
        }
        // Keeps the bits of players 1 to 8 and drops bit 0 and those above.
        lobby_.clock_players = uint16_t(settings.clock_players & 0x1FE);
        seats_.push_back({1, own_name_, {}, nullptr, false});
    }
    window_days_ = window;
    // Nothing is played before the start: every player joins this very day.
    if (today.paused == 0) execute(world_, {Giver::editor(), Pause{}});
    machine_ = std::make_unique<LockstepMachine>(world_, ended_);
    // The three kept reach back past the window the players may lag by.
    machine_->checkpoint_days = std::max(checkpoint_every_days, window_days_ / 2);
    machine_->take_checkpoint();
    host_ = std::make_unique<LockstepHost>(*machine_);
    host_->window_days = window_days_;
    host_->clock_players = lobby_.clock_players;
    // Connected after machine_ and host_ are made, since what a new connection sets off uses both.
    connect(server_.get(), &QTcpServer::newConnection, this, [this] { accept(); });
    send_members();
    return true;
}

void NetSession::accept() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        size_t waiting = 0;
        // Counted afresh for each socket, as the ones accepted earlier in this loop count too.
        for (const auto& [other, oc] : conns_) waiting += oc.stage != Conn::playing ? 1 : 0;
        if (waiting >= max_waiting_connections || stopped_) {
            s->abort();
            s->deleteLater();
            continue;
        }
        // The link is the socket's child, so deleting the socket deletes it as well.
        auto* link = new NetLink(s, Reader::host, s);
        conns_[s].link = link;
        connect(link, &NetLink::received, this, [this, s](const NetMessage& m) {
            // Looked up anew for each message: the entry may be gone by now, and messages still
            // buffered on a connection that is being closed must not be acted on.
            const auto it = conns_.find(s);
            if (it != conns_.end() && !it->second.closing) handle(s, m);
        });
        connect(link, &NetLink::refused, this,
                [this, s](const QString& why) { close(s, why.toStdString()); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { gone(s); });
        // A connection that does not join within a while gives its place up.
        QTimer::singleShot(join_wait_ms, s, [this, s] {
            const auto it = conns_.find(s);
            if (it != conns_.end() && it->second.stage != Conn::playing)
                close(s, "it did not join in time");
        });
    }
}

void NetSession::close(QTcpSocket* s, const std::string& why) {
    const auto it = conns_.find(s);
    if (it == conns_.end()) return;
    // Set before abort(), which can emit disconnected before it returns; gone() then erases the
    // entry. A caller must therefore not touch its Conn afterwards, which is why the handlers
    // return straight from close(). The address is logged first because the socket forgets it when
    // it closes.
    it->second.closing = true;
    qWarning("kestrova: closing the connection from %s: %s",
             qPrintable(s->peerAddress().toString()), why.c_str());
    s->abort();
}

void NetSession::refuse(QTcpSocket* s, const std::string& why) {
    Conn& c = conns_[s];
    c.closing = true;
    // Unlike close(), this tells the other end why. The reason is cut to what the message may
    // hold, and disconnectFromHost() lets the bytes still waiting go out before it closes, where
    // abort() would drop them.
    c.link->send(Refused{why.substr(0, max_reason_bytes)});
    s->flush();
    s->disconnectFromHost();
}

void NetSession::broadcast(const NetMessage& m) {
    // Connections still in the handshake are passed over; seat() sends a newcomer what it needs.
    for (auto& [s, c] : conns_)
        if (c.stage == Conn::playing && !c.closing) c.link->send(m);
}

NetSession::Seat* NetSession::seat_of(uint8_t player) {
    for (Seat& s : seats_)
        if (s.player == player) return &s;
    return nullptr;
}

void NetSession::send_lobby() {
    broadcast(lobby_);
    emit lobby_changed();
}

void NetSession::send_members() {
    Players list;
    const int32_t today = world_.today.day_count;
    for (const Seat& st : seats_) {
        PlayerEntry e{st.player, st.name, PlayerState::playing, 0};
        if (st.player != own_player_) {
            // A seat counts as in the game only while the lockstep host has its player joined. The
            // delay is how many days the player is behind, and lagging begins beyond half the
            // window: with a window of 64, a host at day 200 and a player at 160, the delay of 40
            // is over 32. Before the start the delay is 0.
            const bool in = host_->joined(st.player);
            e.delay_days =
                in && lobby_.started ? std::max(0, today - host_->reached(st.player)) : 0;
            e.state = !in                               ? PlayerState::dropped
                      : e.delay_days > window_days_ / 2 ? PlayerState::lagging
                                                        : PlayerState::playing;
        }
        list.players.push_back(e);
    }
    std::vector<Member> members;
    for (const PlayerEntry& e : list.players)
        members.push_back({e.player, e.name, e.state, e.delay_days});
    broadcast(list);
    // The list goes out each time, but the signal is held back unless something changed, so that a
    // window does not redraw for nothing.
    if (members != members_) {
        members_ = std::move(members);
        emit members_changed();
    }
}

void NetSession::send_grant() {
    // There may be nothing to grant, and then nothing is sent.
    if (auto g = host_->grant()) broadcast(*g);
}

int NetSession::play_host(int days) {
    // Playing a day can run code that calls back in here. The inner call plays nothing and returns
    // 0, so a day is never begun inside another.
    if (in_play_) return 0;
    in_play_ = true;
    const int played = host_->play(days);
    in_play_ = false;
    return played;
}

void NetSession::give_due_now() {
    // Plays no day: gives what is stamped for today (a paused game's orders).
    play_host(0);
    // The players get the stamped order at once and need not wait for the next pulse().
    send_grant();
}

void NetSession::handle(QTcpSocket* s, const NetMessage& m) {
    Conn& c = conns_[s];
    if (const auto* hello = std::get_if<Hello>(&m)) {
        // Each stage accepts only its own message: Hello, then Response, then the messages of a
        // game. Anything out of turn closes the connection without an answer. The version comes
        // before the password, as different builds could not play the same days alike.
        if (c.stage != Conn::hello) return close(s, "a second hello");
        if (hello->version != version_)
            return refuse(
                s, "this game runs build '" + version_ + "'; yours is '" + hello->version + "'");
        // Kept on the connection until the response proves the password; only then does seat() use
        // them.
        c.name = hello->name;
        c.token = hello->token;
        c.group = hello->group;
        // New for each connection, so a response heard on one does not answer the challenge of
        // another.
        c.nonce = random_nonce();
        c.stage = Conn::challenged;
        c.link->send(Challenge{c.nonce});
        return;
    }
    if (const auto* response = std::get_if<Response>(&m)) {
        if (c.stage != Conn::challenged) return close(s, "a response out of turn");
        if (!same_mac(response->mac, response_to(key_, c.nonce)))
            return refuse(s, QT_TRANSLATE_NOOP("NetReason", "wrong password"));
        return seat(s, c);
    }
    if (c.stage != Conn::playing) return close(s, "a message before joining");
    const uint8_t p = c.player;
    if (const auto* give = std::get_if<GiveOrder>(&m)) {
        // An order can cross the start or the end of the game on its way, so it is dropped and the
        // connection stays.
        if (!lobby_.started || stopped_) return;
        if (const auto refusal = host_->give(p, give->order))
            qWarning("kestrova: player %d's order is not stamped: %s", int(p), refusal->c_str());
        give_due_now();
    } else if (const auto* digests = std::get_if<Digests>(&m)) {
        std::string error;
        // There are two outcomes to tell apart: a filled error means digests that cannot be
        // accepted and closes this connection, while a day in differs means that the two games no
        // longer agree.
        const auto differs = host_->take_digests(p, *digests, error);
        if (!error.empty()) return close(s, error);
        // Only the first divergence is followed up. pulse() plays no further days while it is
        // open.
        if (differs && !diverging_) {
            // Its save of that day follows: the host waits for it a while.
            diverging_ = std::pair{p, *differs};
            QTimer::singleShot(divergence_wait_ms, this, [this] {
                // If the save came in time, name_difference() has already cleared diverging_ and
                // the timer finds nothing to do. Without a save the difference is still told, with
                // a null in its place.
                if (diverging_ && !stopped_)
                    name_difference(diverging_->first, diverging_->second, nullptr);
            });
        }
    } else if (const auto* chat = std::get_if<Chat>(&m)) {
        // The sender is among the receivers, and this is how its own line reaches its transcript.
        broadcast(ChatLine{p, c.name, chat->text});
        heard(p, c.name, chat->text);
    } else if (const auto* take = std::get_if<TakeGroup>(&m)) {
        if (!lobby_.started) seat_group(p, take->group, false);
    } else if (const auto* d = std::get_if<Diverged>(&m)) {
        // Only a day this host has played is compared.
        if (stopped_ || !lobby_.started || d->day < 1 || d->day > world_.today.day_count)
            return close(s, "a divergence of a day the host has not played");
        // While one player's save is awaited, another's report is dropped.
        if (diverging_ && diverging_->first != p) return;
        name_difference(p, d->day, &d->save);
    }
}

void NetSession::seat(QTcpSocket* s, Conn& c) {
    Seat* st = nullptr;
    // With a token the player takes back an old seat, before or after the start. Without one it
    // gets a new seat, and only before the start.
    if (c.token) {
        const TokenHash h = token_hash(*c.token);
        for (Seat& x : seats_)
            if (x.token_hash && *x.token_hash == h) st = &x;
        // A seat that was freed or never existed has no hash to match, so its token ends here.
        if (!st)
            return refuse(s,
                          QT_TRANSLATE_NOOP("NetReason", "that token holds no seat of this game"));
        // A seat with a live socket is not taken over, even with the right token; the earlier
        // connection has to go first.
        if (st->socket)
            return refuse(
                s, QT_TRANSLATE_NOOP("NetReason", "that seat's player is still in the game"));
    } else {
        if (lobby_.started)
            return refuse(s, QT_TRANSLATE_NOOP("NetReason",
                                               "this game has begun: only its players come back"));
        uint8_t free = 0;
        // The lowest free number from 2 on, as 1 is the host's: with players 2 and 4 seated the
        // newcomer is 3. A result of 0 means that all are taken.
        for (uint8_t p = 2; p <= max_players && !free; ++p)
            if (!seat_of(p)) free = p;
        if (!free)
            return refuse(s, QT_TRANSLATE_NOOP("NetReason", "every place in this game is taken"));
        seats_.push_back({free, c.name, {}, nullptr});
        st = &seats_.back();
    }
    // What was stamped before this player reaches the others first: the
    // catch-up then holds it once, among the host's orders to carry out.
    send_grant();
    // Each joining makes a new token, and storing its hash replaces the old one, so a token takes
    // a seat back once and the player must keep the one from its latest welcome.
    const Token token = random_token();
    st->token_hash = token_hash(token);
    st->socket = s;
    st->name = c.name;
    c.player = st->player;
    c.stage = Conn::playing;
    std::string error;
    const auto save = save_game_bytes(world_, error);
    if (!save) return close(s, "cannot save the game for it: " + error);
    // The welcome goes first, because the player builds its machine from the save in it and ends
    // the session if a grant comes before that.
    c.link->send(Welcome{c.player, token, version_, *save});
    c.link->send(host_->catch_up());
    host_->join(c.player);
    if (lobby_.started) {
        // The lobby still names this player for its groups, although gone() gave them to the
        // computer, so the leading can be handed back to it.
        for (const LobbySeat& ls : lobby_.seats)
            if (ls.player == c.player)
                host_->give_as_host({Giver::editor(), SetPlayer{ls.group, c.player}});
        give_due_now();
        keep_seats();
    } else if (c.group != 255) {
        // The answer is not looked at: if the group asked for is taken, the player is in all the
        // same, without a group.
        seat_group(c.player, c.group, false);
    }
    c.link->send(lobby_);
    send_lobby();
    send_members();
}

void NetSession::gone(QTcpSocket* s) {
    const auto it = conns_.find(s);
    if (it == conns_.end()) return;
    const uint8_t p = it->second.player;
    const bool playing = it->second.stage == Conn::playing;
    // The player and the stage are copied above, as the iterator is dead after this.
    conns_.erase(it);
    // Runs inside the socket's own signal, so the socket may be deleted only later, from the event
    // loop.
    s->deleteLater();
    // A connection that never joined holds no seat and needs no more than its removal.
    if (!playing || stopped_) return;
    host_->leave(p);
    const Seat* left = seat_of(p);
    if (!lobby_.started && left && left->kept) {
        // A saved game's seat waits for its player again.
        seat_of(p)->socket = nullptr;
    } else if (!lobby_.started) {
        // Gone before the start: the seat and the place are free again.
        for (LobbySeat& ls : lobby_.seats)
            if (ls.player == p) ls.player = 0;
        seats_.erase(std::remove_if(seats_.begin(), seats_.end(),
                                    [p](const Seat& x) { return x.player == p; }),
                     seats_.end());
        send_lobby();
    } else {
        // The seat stays with its hash, and the lobby lines below keep the player's number, so
        // that seat() can give everything back when the token is shown again.
        if (Seat* st = seat_of(p)) st->socket = nullptr;
        // The computer leads the groups from the host's stamp on, on every machine.
        for (const LobbySeat& ls : lobby_.seats)
            if (ls.player == p) host_->give_as_host({Giver::editor(), SetPlayer{ls.group, 0}});
        give_due_now();
    }
    send_members();
}

std::optional<std::string> NetSession::seat_group(uint8_t player, uint8_t group, bool by_host) {
    if (lobby_.started) return std::string(QT_TRANSLATE_NOOP("NetReason", "the game has begun"));
    if (player != 0 && !seat_of(player))
        return std::string(QT_TRANSLATE_NOOP("NetReason", "there is no such player"));
    // 255 stands for no group and gives back the one held.
    if (group == 255) {
        for (LobbySeat& ls : lobby_.seats)
            if (ls.player == player) ls.player = 0;
        send_lobby();
        return std::nullopt;
    }
    const auto it = std::find_if(lobby_.seats.begin(), lobby_.seats.end(),
                                 [group](const LobbySeat& s) { return s.group == group; });
    if (it == lobby_.seats.end())
        return std::string(QT_TRANSLATE_NOOP("NetReason", "the host does not hand out that group"));
    // Refusals all come before anything is changed, so a player who asks for a taken group keeps
    // the one it has. by_host lifts this test, and the earlier holder is then left without the
    // group.
    if (player != 0 && it->player != 0 && it->player != player && !by_host)
        return std::string(QT_TRANSLATE_NOOP("NetReason", "another player has taken that group"));
    // One group a player: the one held before is given back.
    if (player != 0)
        for (LobbySeat& ls : lobby_.seats)
            if (ls.player == player) ls.player = 0;
    // Set after the clearing above, so asking again for the group one already holds leaves it in
    // place.
    it->player = player;
    send_lobby();
    return std::nullopt;
}

std::optional<std::string> NetSession::take_group(uint8_t group) {
    if (lobby_.started) return std::string(QT_TRANSLATE_NOOP("NetReason", "the game has begun"));
    // The host's answer is final at once. For a player an empty answer means only that the request
    // was sent; what came of it shows in the next Lobby message.
    if (is_host()) {
        // The host takes only a free group for itself, as any player does.
        return seat_group(own_player_, group, false);
    }
    if (!link_ || own_player_ == 0)
        return std::string(QT_TRANSLATE_NOOP("NetReason", "not in a game"));
    link_->send(TakeGroup{group});
    return std::nullopt;
}

std::optional<std::string> NetSession::assign(uint8_t group, uint8_t player) {
    if (!is_host())
        return std::string(QT_TRANSLATE_NOOP("NetReason", "only the host seats the players"));
    if (player == 0) {
        for (LobbySeat& ls : lobby_.seats)
            if (ls.group == group) ls.player = 0;
        send_lobby();
        return std::nullopt;
    }
    // As the host, this may take the group from the player who has it.
    return seat_group(player, group, true);
}

std::optional<std::string> NetSession::free_seat(uint8_t player) {
    if (!is_host())
        return std::string(QT_TRANSLATE_NOOP("NetReason", "only the host frees a seat"));
    if (player == own_player_)
        return std::string(QT_TRANSLATE_NOOP("NetReason", "that is the host's own seat"));
    const Seat* st = seat_of(player);
    if (!st) return std::string(QT_TRANSLATE_NOOP("NetReason", "there is no such player"));
    // A seat in use cannot be freed under its player, whose connection still refers to it by
    // number.
    if (st->socket)
        return std::string(QT_TRANSLATE_NOOP("NetReason", "that seat's player is in the game"));
    // Its hash goes with it: the old token finds no seat any more.
    seats_.erase(std::remove_if(seats_.begin(), seats_.end(),
                                [player](const Seat& x) { return x.player == player; }),
                 seats_.end());
    for (LobbySeat& ls : lobby_.seats)
        if (ls.player == player) ls.player = 0;
    // The players keep a copy of the seat table for their own saves, so it is sent out again
    // without this seat.
    if (lobby_.started) keep_seats();
    send_lobby();
    send_members();
    return std::nullopt;
}

std::optional<std::string> NetSession::start() {
    if (!is_host())
        return std::string(QT_TRANSLATE_NOOP("NetReason", "only the host starts the game"));
    if (lobby_.started) return std::string(QT_TRANSLATE_NOOP("NetReason", "the game has begun"));
    if (stopped_) return std::string(QT_TRANSLATE_NOOP("NetReason", "the game has stopped"));
    lobby_.started = true;
    // Every machine leads the same groups from the same day on.
    host_->give_as_host({Giver::editor(), StartWatching{}});
    for (const LobbySeat& ls : lobby_.seats) {
        // A saved game's player not back yet: the computer leads until they are.
        const Seat* st = seat_of(ls.player);
        // The host has no socket to itself, so its own seat is named apart; anyone else leads only
        // while connected. seat_of(0) finds no seat, so a free group gets 0.
        const uint8_t leader =
            st && (st->player == own_player_ || st->socket) ? ls.player : uint8_t(0);
        const Group* group = world_.groups[ls.group].get();
        // The order is left out only when nobody is to lead the group and nobody does already. In
        // a loaded game a group may still have its old player, who must then be replaced by 0.
        if (leader != 0 || (group && group->player != 0))
            host_->give_as_host({Giver::editor(), SetPlayer{ls.group, leader}});
    }
    // At 0, the first pulse that finds the game running takes a step without a wait.
    countdown_ = 0;
    give_due_now();
    // After the orders, so that the table which goes into the world and out to the players is the
    // one the game starts with.
    keep_seats();
    send_lobby();
    send_members();
    emit game_started();
    return std::nullopt;
}

void NetSession::keep_seats() {
    SeatTable table;
    table.clock_players = lobby_.clock_players;
    table.window_days = window_days_;
    // Goes by player number and not through seats_, so the table comes out sorted whatever order
    // the players joined in.
    for (uint8_t p = 1; p <= max_players; ++p) {
        const Seat* st = seat_of(p);
        if (!st) continue;
        kestrova::Seat kept{p, st->name, {}, st->token_hash};
        for (const LobbySeat& ls : lobby_.seats)
            if (ls.player == p) kept.groups.push_back(ls.group);
        table.seats.push_back(std::move(kept));
    }
    world_.seats = std::move(table);
    // Each player stores the table in its own world, so that a player's save can be hosted again
    // if the host drops.
    broadcast(Seats{world_.seats});
}

void NetSession::halt(const std::string& why) {
    // The game stops at the host's present day, and each machine ahead of or behind it writes its
    // state of that day. The reason is cut to what the message holds, while the whole text is
    // shown here.
    broadcast(Halt{world_.today.day_count, why.substr(0, max_reason_bytes)});
    for (auto& [s, c] : conns_) s->flush();
    stop(QString::fromStdString(why));
}

void NetSession::name_difference(uint8_t player, int32_t day, const Bytes* save) {
    // Cleared first, so that the timer set in handle() does nothing when it fires later. player
    // and day are copies, so they outlive the pair they may have come from.
    diverging_.reset();
    std::string error;
    const QString who = QString::fromStdString(name_of(player));
    QString text;
    // The host may be many days ahead, so its side of the comparison is played again from a
    // checkpoint.
    const std::unique_ptr<World> mine = state_at(*machine_, day, error);
    if (!mine) {
        text = tr("The game of player %1 (%2) differs from the host's at day %3; the host "
                  "cannot play its own state of that day again: %4")
                   .arg(player)
                   .arg(who)
                   .arg(day)
                   .arg(QString::fromStdString(error));
    } else {
        write_divergence("host", *mine);
        // The player's save is loaded over a copy of the host's state, so what a save does not
        // hold is equal on both sides and does not show up as a difference.
        auto theirs = std::make_unique<World>(*mine);
        if (!save) {
            text = tr("The game of player %1 (%2) differs from the host's at day %3; its state "
                      "of that day did not come.")
                       .arg(player)
                       .arg(who)
                       .arg(day);
        } else if (!load_game_bytes(*save, *theirs, error)) {
            text = tr("The game of player %1 (%2) differs from the host's at day %3; its save "
                      "of that day does not load: %4")
                       .arg(player)
                       .arg(who)
                       .arg(day)
                       .arg(QString::fromStdString(error));
        } else if (const auto diff = first_difference(*mine, *theirs)) {
            text = tr("The game of player %1 (%2) differs from the host's at day %3: %4")
                       .arg(player)
                       .arg(who)
                       .arg(day)
                       .arg(QString::fromStdString(difference_text(*diff)));
        } else {
            text = tr("The game of player %1 (%2) differs from the host's at day %3, though its "
                      "save of that day equals the host's.")
                       .arg(player)
                       .arg(who)
                       .arg(day);
        }
    }
    qWarning("kestrova: %s", qPrintable(text));
    const std::string reason = text.toStdString();
    // Carries the day of the divergence and not today's, so that the players write down the state
    // that was compared.
    broadcast(Halt{day, reason.substr(0, max_reason_bytes)});
    for (auto& [s, c] : conns_) s->flush();
    stop(text);
}

void NetSession::write_divergence(const std::string& who, const World& state) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/divergences";
    std::string error;
    // The files' names come from who and the day, as in host-day-150.save and host-day-150.json,
    // so the two ends' files of one day can be told apart.
    const QString base = folder + "/" + QString::fromStdString(who) + "-day-" +
                         QString::number(state.today.day_count);
    std::ostringstream json;
    write_world_json(json, state);
    const std::string dump = std::move(json).str();
    const auto save = save_game_bytes(state, error);
    // Files of our own, in a folder of our own: never written through a link.
    if (QFileInfo(folder).isSymLink()) {
        error = "the folder '" + folder.toStdString() + "' is a symbolic link";
    } else if (!QDir().mkpath(folder)) {
        error = "cannot make the folder '" + folder.toStdString() + "'";
    } else if (save && write_private_file((base + ".save").toStdString(), *save, error) &&
               write_private_file(
                   (base + ".json").toStdString(),
                   std::span(reinterpret_cast<const uint8_t*>(dump.data()), dump.size()), error)) {
        // Listed only when both files were written, so each entry has its partner.
        divergence_files_.push_back(base + ".save");
        divergence_files_.push_back(base + ".json");
        qWarning("kestrova: wrote %s.save and %s.json", qPrintable(base), qPrintable(base));
        return;
    }
    qWarning("kestrova: cannot write the divergence's files: %s", error.c_str());
}

// ---------------------------------------------------------------- player

void NetSession::join(const JoinSettings& settings) {
    key_ = password_key(settings.password);
    version_ = own_version(settings.version);
    own_name_ = settings.name;
    token_ = settings.token;
    socket_ = std::make_unique<QTcpSocket>();
    link_ = std::make_unique<NetLink>(socket_.get(), Reader::player);
    connect(link_.get(), &NetLink::received, this, [this](const NetMessage& m) {
        if (!stopped_) handle_from_host(m);
    });
    // Comes after all messages of a read, so several grants that arrive together are played in one
    // go.
    connect(link_.get(), &NetLink::batch_read, this, [this] { play_granted(); });
    connect(link_.get(), &NetLink::refused, this, [this](const QString& why) {
        socket_->abort();
        stop(tr("The host sent a message this game cannot read: %1").arg(why));
    });
    connect(socket_.get(), &QTcpSocket::connected, this, [this] {
        link_->no_delay();
        // 255 asks for no group. The token is empty for a newcomer and holds the seat's secret for
        // a player coming back.
        link_->send(Hello{version_, own_name_, 255, token_});
    });
    connect(socket_.get(), &QTcpSocket::disconnected, this, [this] {
        // Without a machine there was no welcome yet, so there is no game here to save; with one,
        // the lobby tells whether it had begun.
        stop(!machine_ ? tr("The host closed the connection.")
             : !lobby_.started
                 ? tr("The host has closed the lobby.")
                 : tr("The host has left the game. It is paused here: you may save it."));
    });
    connect(socket_.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A connect that fails emits no disconnected, so it is told here. Once there is a machine,
        // the disconnected signal above tells of the end.
        if (!machine_) stop(tr("The host cannot be reached: %1").arg(socket_->errorString()));
    });
    // Comes last, when all the signals above are connected.
    socket_->connectToHost(QString::fromStdString(settings.address), settings.port);
}

QString NetSession::reason_words(const std::string& reason) {
    // The host words its reasons in English (a peer may speak another
    // language); each end shows them in its own. An unknown one stays as sent.
    return QCoreApplication::translate("NetReason", reason.c_str());
}

void NetSession::handle_from_host(const NetMessage& m) {
    std::string error;
    if (const auto* c = std::get_if<Challenge>(&m)) {
        link_->send(Response{response_to(key_, c->nonce)});
    } else if (const auto* r = std::get_if<Refused>(&m)) {
        stop(tr("The host refused: %1").arg(reason_words(r->reason)));
    } else if (const auto* w = std::get_if<Welcome>(&m)) {
        // A second welcome is ignored, as loading it would replace the world under a machine that
        // is already playing.
        if (machine_) return;
        if (!load_game_bytes(w->save, world_, error)) {
            socket_->abort();
            return stop(
                tr("The host's game does not load here: %1").arg(QString::fromStdString(error)));
        }
        own_player_ = w->player;
        token_ = w->token;
        // Made only after the load, since the machine and its first checkpoint must start from the
        // host's world. The checkpoints follow the host's rule: without saved seats there is no
        // window to go by and 32 days stand; a window of 200 gives 100.
        machine_ = std::make_unique<LockstepMachine>(world_, ended_);
        machine_->checkpoint_days = std::max(
            checkpoint_every_days, world_.seats.empty() ? 0 : world_.seats.window_days / 2);
        machine_->take_checkpoint();
        machine_->before_day = before_day;
        emit welcomed();
    } else if (const auto* g = std::get_if<Grant>(&m)) {
        // take() fills error when it refuses a grant; if there is no machine it never ran, and the
        // text below stands in.
        if (!machine_ || !machine_->take(*g, error)) {
            socket_->abort();
            stop(QString::fromStdString(error.empty() ? "a grant before the welcome" : error));
        }
    } else if (const auto* l = std::get_if<Lobby>(&m)) {
        // Worked out before lobby_ is overwritten, as only the change from waiting to started
        // counts; later lobbies of a running game do not start it again.
        const bool began = l->started && !lobby_.started;
        lobby_ = *l;
        emit lobby_changed();
        if (began) emit game_started();
    } else if (const auto* p = std::get_if<Players>(&m)) {
        std::vector<Member> members;
        for (const PlayerEntry& e : p->players)
            members.push_back({e.player, e.name, e.state, e.delay_days});
        if (members != members_) {
            members_ = std::move(members);
            emit members_changed();
        }
    } else if (const auto* line = std::get_if<ChatLine>(&m)) {
        heard(line->player, line->name, line->text);
    } else if (const auto* seats = std::get_if<Seats>(&m)) {
        // Kept for this machine's own save, should the host drop.
        const World& w = world_;
        // Checked against this machine's own groups before it is kept, since the table ends up in
        // the save.
        const auto fault = seat_table_fault(seats->table, [&](uint8_t g) {
            return g >= w.today.first_group && g <= w.today.last_group && w.groups[g];
        });
        if (fault) {
            socket_->abort();
            return stop(
                tr("The host's seats are not sound: %1").arg(QString::fromStdString(*fault)));
        }
        world_.seats = seats->table;
    } else if (const auto* h = std::get_if<Halt>(&m)) {
        // Every machine keeps its state of the day the game stopped at: the
        // host compares them.
        if (machine_ && !told_divergence_ && h->day > 0) {
            const std::string who = "player-" + std::to_string(own_player_);
            // A machine behind plays on to the day, but not past it: at day 140 with days up to
            // 180 granted and a halt at 150, granted is lowered to 150. It may still fall short if
            // it was granted less; then neither test below is sure to hold, and the log tells of
            // it.
            if (world_.today.day_count < h->day) {
                machine_->granted = std::min(machine_->granted, h->day);
                in_play_ = true;
                machine_->play(INT32_MAX);
                in_play_ = false;
            }
            if (world_.today.day_count == h->day) {
                write_divergence(who, world_);
            } else if (const auto then = state_at(*machine_, h->day, error)) {
                write_divergence(who, *then);
            } else {
                qWarning("kestrova: cannot write the state of day %d: %s", int(h->day),
                         error.c_str());
            }
        }
        stop(tr("The host stopped the game at day %1: %2")
                 .arg(h->day)
                 .arg(QString::fromStdString(h->reason)));
    }
}

void NetSession::play_granted() {
    // Called by new messages, by pulse() and by its own timer, and one call may come while another
    // is still playing.
    if (!machine_ || stopped_ || in_play_) return;
    in_play_ = true;
    // In a paused game an order can be carried out without a day being played. Comparing the
    // record's length catches that, so the window is told all the same.
    const size_t orders_before = world_.record.entries().size();
    // At most 4000 days a call, so that catching up with a long game does not hold the event loop
    // to the end.
    const int played = machine_->play(4000);
    in_play_ = false;
    if (Digests d = machine_->take_digests(); !d.digests.empty()) {
        for (size_t at = 0; at < d.digests.size(); at += max_digests) {
            // A message holds at most max_digests, so a longer run is split and each part names
            // its own first day. If the limit were 100, 250 digests from day 1 on would go out as
            // three parts starting at days 1, 101 and 201.
            Digests part{d.first_day + int32_t(at), {}};
            part.digests.assign(
                d.digests.begin() + ptrdiff_t(at),
                d.digests.begin() + ptrdiff_t(std::min(d.digests.size(), at + max_digests)));
            link_->send(part);
        }
    }
    if (played > 0 && world_.today.services)
        world_.today.services->post_message(WindowId::main_window, Message(code::draw_info));
    if (played > 0 || world_.record.entries().size() != orders_before) emit days_played();
    if (machine_->diverged) {
        // Later calls still find diverged set; the report and its files are made once, and no
        // further timer is started.
        if (told_divergence_) return;
        told_divergence_ = true;
        // This day's state here, kept and sent: the host names what differs.
        write_divergence("player-" + std::to_string(own_player_), world_);
        std::string error;
        if (const auto save = save_game_bytes(world_, error))
            link_->send(Diverged{*machine_->diverged, *save});
        // Pushed out now, as the host waits only a limited time for the save.
        socket_->flush();
        const int32_t day = *machine_->diverged;
        // Normally the host's Halt comes first and stop() has run; this ends the game when no word
        // comes.
        QTimer::singleShot(divergence_wait_ms, this, [this, day] {
            stop(tr("This game differs from the host's at day %1.").arg(day));
        });
        return;
    }
    // A long catch-up goes on after the window has drawn.
    if (!machine_->waiting()) QTimer::singleShot(0, this, [this] { play_granted(); });
}

// ---------------------------------------------------------------- both

CommandResult NetSession::order(const Order& given) {
    if (stopped_ || !lobby_.started) return {Refusal::door_shut};
    const Command& c = given.command;
    // Orders in the editor's name count as the host's too, whatever they are.
    if (host_only(c) || given.by.is_editor()) {
        if (!is_host()) return {Refusal::door_shut};
        // The editor opens only while the game stands still, on every machine.
        if (std::holds_alternative<EnterEditor>(c) && world_.today.paused == 0)
            return {Refusal::door_shut};
    }
    if (clock_order(c) && !may_use_clock()) return {Refusal::door_shut};
    Order order = given;
    // A window names the desktop's seat or a country's leader; the host
    // judges every order as its sender's.
    if (order.by.is_player()) order.by = Giver::player(own_player_);
    // Tested with the giver already replaced, so the answer fits the one the host will judge. It
    // spares a player the way to the host for an order that is refused anyway.
    if (const CommandResult checked = check(world_, order); !checked.ok()) return checked;
    if (is_host()) {
        // The host's own order is stamped like anyone else's and carried out through the same
        // path, which keeps it on the same day on all machines.
        host_->give_as_host(order);
        give_due_now();
        return {};
    }
    // The empty result tells only that the order was sent. It takes effect here when it comes back
    // in a grant, so nothing is changed in the world now.
    link_->send(GiveOrder{sequence_++, order});
    return {};
}

bool NetSession::say(const std::string& text) {
    if (stopped_ || text.empty() || !plain_text(text, max_chat_bytes)) return false;
    if (is_host()) {
        broadcast(ChatLine{own_player_, own_name_, text});
        // The host is not among its own connections, so it adds the line itself. A player adds
        // nothing here: its line comes back as a ChatLine.
        heard(own_player_, own_name_, text);
        return true;
    }
    if (!link_ || own_player_ == 0) return false;
    link_->send(Chat{text});
    return true;
}

void NetSession::pulse() {
    if (stopped_) return;
    if (!is_host()) {
        // A player has no clock of its own; the host's grants set the pace.
        play_granted();
        return;
    }
    if (++pulses_ % members_every_pulses == 0) send_members();
    if (!lobby_.started || diverging_) return;
    const day& today = world_.today;
    int played = 0;
    if (today.paused != 0) {
        // Days still owed are dropped on a pause, so the game does not jump ahead when it goes on.
        // Playing 0 days still gives the orders stamped for today, among them the one that ends
        // the pause.
        owed_days_ = 0;
        played = play_host(0);
    } else {
        // As the single game's clock: a step every pulses_per_day + 1 pulses.
        const int taken = countdown_--;
        if (taken <= 0) {
            // With pulses_per_day at 3, the next pulses find 3, 2 and 1 and only count down; the
            // fourth finds 0 and takes a step.
            countdown_ = std::max<int32_t>(0, today.pulses_per_day);
            const int step = std::clamp(int(today.extra_days_per_step) + 1, 1, 32768);
            // Days the slowest player held back are played with the next step.
            owed_days_ = std::min(owed_days_ + step, 2 * step);
        }
        if (owed_days_ > 0) {
            played = play_host(owed_days_);
            owed_days_ -= played;
            // An order among the days just played may have paused the game, or the game may have
            // ended; the rest is then no longer owed.
            if (today.paused != 0 || ended_()) owed_days_ = 0;
        }
    }
    send_grant();
    if (played > 0) {
        if (today.services)
            today.services->post_message(WindowId::main_window, Message(code::draw_info));
        emit days_played();
    }
}

void NetSession::leave() {
    if (stopped_) return;
    // Told first: closing the connection tells of the other end's leaving.
    if (is_host()) {
        stop(tr("You have ended the network game."));
        // Copied first, because disconnecting can call gone() at once, which erases from conns_
        // and would break a loop over it.
        std::vector<QTcpSocket*> sockets;
        for (auto& [s, c] : conns_) sockets.push_back(s);
        for (QTcpSocket* s : sockets) {
            s->flush();
            s->disconnectFromHost();
        }
        // Closed so that nobody new can connect to a game that is over.
        if (server_) server_->close();
        return;
    }
    stop(tr("You have left the network game."));
    if (socket_) {
        socket_->flush();
        socket_->disconnectFromHost();
    }
}

}  // namespace kestrova
