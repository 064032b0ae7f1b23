#pragma once

// One machine of a network game played in a window: the host, which plays
// too as player 1, or a player who joined it. It holds the lockstep and the
// connections, runs on the GUI thread and never waits on the network: the
// window's clock calls pulse(), and the signals tell the windows what came.
//
// Before the start the players meet in the lobby: each joins with the
// host's game as it stands, takes one of the groups the host hands out (the
// host may seat anyone), and the host starts. Then every order goes to the
// host, which stamps it; every machine gives it on the stamped day.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/net_link.h"
#include "net/lockstep.h"
#include "net/net_message.h"
#include "world/order.h"

namespace kestrova {

class World;

class NetSession : public QObject {
    Q_OBJECT
public:
    // A reason a session gives (its own or the host's) in the language shown.
    static QString reason_words(const std::string& reason);

    struct HostSettings {
        uint16_t port = 0;  // 0: any free port
        std::string bind = "0.0.0.0";
        std::string name;
        std::string password;            // empty: none
        std::vector<uint8_t> groups;     // handed out, one a seat
        uint16_t clock_players = 0x002;  // bit p: player p may pause, set the speed and level
        std::string version;             // empty: this build's
    };
    struct JoinSettings {
        std::string address;
        uint16_t port = 0;
        std::string name;
        std::string password;
        std::optional<net::Token> token;  // back into a seat held before
        std::string version;
    };
    struct Member {
        uint8_t player = 0;
        std::string name;
        net::PlayerState state = net::PlayerState::playing;
        int32_t delay_days = 0;
        bool operator==(const Member&) const = default;
    };

    // world is the window's game; ended tells whether its end has come.
    NetSession(World& world, std::function<bool()> ended, QObject* parent = nullptr);
    ~NetSession() override;

    // Listens and opens the lobby; the game waits, paused, for the start.
    // False with the reason when it cannot listen or a group is unknown.
    bool host(const HostSettings& settings, std::string& error);
    uint16_t port() const;
    // Connects; welcomed() once the host's game is in the world, or stopped().
    void join(const JoinSettings& settings);

    bool is_host() const { return host_ != nullptr; }
    uint8_t own_player() const { return own_player_; }
    bool started() const { return lobby_.started; }
    bool stopped_already() const { return stopped_; }
    const net::Lobby& lobby() const { return lobby_; }
    const std::vector<Member>& members() const { return members_; }
    std::string name_of(uint8_t player) const;
    // The talk so far, the last lines kept: who spoke and what they said.
    struct TalkLine {
        uint8_t player = 0;
        QString name, text;
    };
    const std::vector<TalkLine>& transcript() const { return transcript_; }
    // What lets this machine's player back into its seat.
    std::optional<net::Token> token() const { return token_; }
    // Whether this machine's player may give the clock's orders.
    bool may_use_clock() const;

    // In the lobby: this machine's player takes group g, or gives its seat
    // back with 255. The host may seat any player, or free a seat with 0.
    // The reason when it cannot be.
    std::optional<std::string> take_group(uint8_t group);
    std::optional<std::string> assign(uint8_t group, uint8_t player);
    // The host frees the seat of a saved game's player who is not here,
    // with its groups: its old token then takes nobody back in, and a
    // newcomer may take the groups.
    std::optional<std::string> free_seat(uint8_t player);
    // The host starts: the seats taken go to their players, the rest to the
    // computer, and the clock runs.
    std::optional<std::string> start();

    // The door in a network game: an order the rules would refuse here is
    // refused at once; any other goes to the host (or, on the host, is
    // stamped). Orders nobody may give now are refused with door_shut.
    CommandResult order(const Order& order);
    // A line of talk to every player; false when it is not plain text of
    // at most max_chat_bytes.
    bool say(const std::string& text);
    // The clock's half second.
    void pulse();
    // Leaves the game (the host ends it for everyone).
    void leave();

    // Told before each day this machine plays (the test of the divergence
    // check changes a field there). Set before the welcome.
    std::function<void(World&)> before_day;
    // The files this machine wrote of a divergence, if any.
    const std::vector<QString>& divergence_files() const { return divergence_files_; }

signals:
    void lobby_changed();
    void members_changed();
    void talk(int player, const QString& name, const QString& text);
    // A player: the host's game is now this world.
    void welcomed();
    void game_started();
    // Days were played or orders given.
    void days_played();
    // The game goes on no more here: refused, the host gone, a divergence.
    void stopped(const QString& reason);

private:
    struct Conn {
        NetLink* link = nullptr;  // the socket's child
        enum { hello, challenged, playing } stage = hello;
        bool closing = false;
        net::Nonce nonce{};
        std::string name;
        std::optional<net::Token> token;
        uint8_t group = 255;
        uint8_t player = 0;
    };
    struct Seat {
        uint8_t player = 0;
        std::string name;
        std::optional<TokenHash> token_hash;
        QTcpSocket* socket = nullptr;
        // A saved game's seat: it waits for its player's token, before the
        // start as after it, until the host frees it.
        bool kept = false;
    };

    // The host's.
    void accept();
    void handle(QTcpSocket* s, const net::NetMessage& m);
    void seat(QTcpSocket* s, Conn& c);
    void gone(QTcpSocket* s);
    void close(QTcpSocket* s, const std::string& why);
    void refuse(QTcpSocket* s, const std::string& why);
    void broadcast(const net::NetMessage& m);
    void send_lobby();
    void send_members();
    void send_grant();
    // Gives the orders stamped for today at once (a paused game's).
    void give_due_now();
    Seat* seat_of(uint8_t player);
    // by_host: the host's seating, which may move a player off a taken seat.
    std::optional<std::string> seat_group(uint8_t player, uint8_t group, bool by_host);
    void halt(const std::string& why);
    // A player's game differs from the host's at day: the host names the
    // first country and field that differ, from that player's save of the
    // day (none when it did not come), and stops the game for all.
    void name_difference(uint8_t player, int32_t day, const net::Bytes* save);
    // This machine's save and dump of a divergence's day, as `who`, in the
    // app's data folder.
    void write_divergence(const std::string& who, const World& state);
    // The seats as a save keeps them (world.seats), on every machine.
    void keep_seats();

    // The player's.
    void handle_from_host(const net::NetMessage& m);
    void play_granted();

    void stop(const QString& reason);
    void heard(uint8_t player, const std::string& name, const std::string& text);
    std::string own_version(const std::string& asked) const;

    World& world_;
    std::function<bool()> ended_;
    QByteArray key_;
    std::string version_;
    uint8_t own_player_ = 0;
    std::string own_name_;
    net::Lobby lobby_;
    std::vector<Member> members_;
    std::optional<net::Token> token_;
    bool stopped_ = false;
    uint32_t sequence_ = 0;
    std::vector<TalkLine> transcript_;
    std::vector<QString> divergence_files_;
    // The host's: the player whose game differs and the day, while the
    // host waits for that player's save of it.
    std::optional<std::pair<uint8_t, int32_t>> diverging_;
    // A player's: its divergence told, it waits for the host's word.
    bool told_divergence_ = false;

    std::unique_ptr<net::LockstepMachine> machine_;
    std::unique_ptr<net::LockstepHost> host_;
    std::unique_ptr<QTcpServer> server_;
    std::map<QTcpSocket*, Conn> conns_;
    std::vector<Seat> seats_;  // the host's: every player who joined, itself first
    // Set while days are played: an end-of-game alert's loop must not
    // play again from inside them.
    bool in_play_ = false;
    int play_host(int days);
    int32_t window_days_ = 64;
    int countdown_ = 0;
    int owed_days_ = 0;
    int pulses_ = 0;

    std::unique_ptr<QTcpSocket> socket_;
    std::unique_ptr<NetLink> link_;
};

}  // namespace kestrova
