#pragma once

// One world played in lockstep by several machines, without sockets: the
// transport (app/net_*) only moves the messages these produce and take.
//
// The host stamps every order with the day it takes effect on and sends the
// orders to every machine with a grant: a machine plays a day only while
// its day_count is below the grant, and before each day it gives the orders
// stamped for that day in the order the host stamped them. The host grants
// only days it has played itself, with its digests of them, so every
// player checks each day it plays against the host's digest of that day.
//
// The stamp is never below any machine's day: running, the host stamps the
// first day of the step after next (its day plus one step, as it stands
// between steps); paused, no machine passes the paused day, so the host
// stamps that day and every machine gives the order when it comes.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "simulation/running.h"
#include "world/order.h"
#include "world/world_state.h"

namespace kestrova {
class World;
}

namespace kestrova::net {

// Every machine digests every day it plays: the fast kind. Both ends run
// the same build (the hello checks it), so the kind goes unsaid.
inline constexpr DigestKind network_digest_kind = DigestKind::lanes;

// A saved state to play on from: a machine keeps a few, so that it can
// write the state of a day it has played past (a divergence's day).
struct Checkpoint {
    int32_t day_count = 0;
    Bytes save;
    size_t record_size = 0;  // world.record's orders at that point
};

class LockstepMachine {
public:
    // ended tells whether the game has ended on this world (its end alert).
    LockstepMachine(World& world, std::function<bool()> ended);

    // A grant from the host; false with the reason when it would have this
    // machine give an order on a day it has passed (the host's fault).
    bool take(const Grant& grant, std::string& error);
    // Plays up to max_days granted days. Stops at the grant, a pause, the
    // end, a halt or a digest that differs from the host's. Returns the
    // days played.
    int play(int max_days);

    // The digests of the days played since the last call, for the host.
    Digests take_digests();
    // The orders given to this machine that it has not carried out yet.
    std::vector<RecordedOrder> pending_orders() const;
    // Whether the machine stands still until the host's next word.
    bool waiting() const;

    World& world;
    Running running;
    int32_t granted = 0;
    // A player compares every day with the host's digest; the host does not.
    bool compare_with_host = true;
    // The day_count after the first day whose digest differs from the host's.
    std::optional<int32_t> diverged;
    bool halted = false;
    // Told before each day is played (the test of the divergence check
    // changes a field there).
    std::function<void(World&)> before_day;

    // Checkpoints every checkpoint_days days, the last three kept: a save
    // takes some milliseconds, and a divergence replays at most this many days.
    int32_t checkpoint_days = 3650;
    std::deque<Checkpoint> checkpoints;
    void take_checkpoint();

private:
    void give_due_orders();

    std::function<bool()> ended_;
    std::multimap<int32_t, RecordedOrder> pending_;
    int32_t host_first_day_ = 0;
    std::deque<uint64_t> host_digests_;
    int32_t unsent_first_day_ = 0;
    std::vector<uint64_t> unsent_;
};

// The host's side: its own machine, the stamps, the grants, the players'
// digests. Players are numbered 1 to 8.
class LockstepHost {
public:
    explicit LockstepHost(LockstepMachine& own);

    // Days a player may lag behind the host before the host waits for it.
    int32_t window_days = 256;
    // The host grants no day past this one.
    int32_t end_day = INT32_MAX;
    // Players allowed the clock's orders (pause, speed, level): bit p for player p.
    uint16_t clock_players = 0x1FE;

    // A player's order, its giver set to that player: stamped and queued,
    // or the reason the host does not stamp it (the game's settings). An
    // order the rules refuse is stamped all the same: every machine then
    // refuses it alike.
    std::optional<std::string> give(uint8_t player, const Order& order);
    // The host's own order (the seats' hand-overs, the start), as given.
    void give_as_host(const Order& order);
    // The day the stamp of an order given now takes effect on.
    int32_t stamp_day() const;

    // A player's machine starts at the host's day, from the host's state
    // (its Welcome), or leaves.
    void join(uint8_t player);
    void leave(uint8_t player);
    bool joined(uint8_t player) const;
    // The digests a player sent; the day_count after the first that differs
    // from the host's, if one does.
    std::optional<int32_t> take_digests(uint8_t player, const Digests& digests, std::string& error);
    // The day a player reached (the day_count after its last digest).
    int32_t reached(uint8_t player) const;

    // Plays up to max_days days the players' lag allows. Returns the days played.
    int play(int max_days);
    // What to send every player since the last grant, if anything is new.
    std::optional<Grant> grant();
    // What a player who joins now needs after the host's state: the orders
    // the host has not carried out yet, and the grant.
    Grant catch_up() const;
    // The host's digest of the day that ended with day_count d, if kept.
    std::optional<uint64_t> digest_of(int32_t d) const;

    LockstepMachine& own;

private:
    int32_t limit() const;

    struct Seat {
        bool joined = false;
        int32_t reached = 0;
    };
    Seat seats_[max_players + 1];
    std::vector<RecordedOrder> outgoing_;
    int32_t granted_sent_ = -1;
    int32_t digests_first_day_ = 0;
    std::vector<uint64_t> digests_;  // every day's digest from digests_first_day_
    size_t digests_sent_ = 0;
};

}  // namespace kestrova::net
