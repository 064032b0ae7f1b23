/*
 * Keeps several copies of one world in step by replaying the same orders on the same days. A
 * machine queues stamped orders by day, gives those due before playing on, and digests the world
 * after each day. The host plays its own machine first, within a window of its slowest joined
 * player, then packs new orders, the day it reached and its digests into a grant. A player's
 * machine takes the grant, plays up to it and compares; its digests go back to the host, whose
 * check of them moves the window on.
 */
#include "net/lockstep.h"

#include <algorithm>
#include <limits>

#include "simulation/command.h"
#include "world/game_archive.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova::net {

LockstepMachine::LockstepMachine(World& world, std::function<bool()> ended)
    : world(world), running(world), ended_(std::move(ended)) {
    // Both runs of digests start empty, and the first digest added to either one replaces its
    // start day.
    unsent_first_day_ = host_first_day_ = world.today.day_count;
}

bool LockstepMachine::take(const Grant& grant, std::string& error) {
    const int32_t today = world.today.day_count;
    for (const RecordedOrder& order : grant.orders) {
        // An order of a day already played, or of today once today's orders
        // were given while the clock ran, would be given here and nowhere else.
        if (order.day_count < today) {
            error = "the host stamped an order for day " + std::to_string(order.day_count) +
                    ", which this machine has passed (it is at " + std::to_string(today) + ")";
            return false;
        }
        // A multimap keeps orders of equal day in the sequence they were added, so orders stamped
        // alike are carried out in the host's order.
        pending_.emplace(order.day_count, order);
    }
    if (!grant.digests.empty()) {
        // New digests must join the queued ones without a gap: with 3 held from day 101, the next
        // has to be for day 104. An empty queue has nothing to join, so the grant sets its start.
        const int64_t expected = int64_t(host_first_day_) + int64_t(host_digests_.size());
        if (host_digests_.empty()) {
            host_first_day_ = grant.first_digest_day;
        } else if (grant.first_digest_day != expected) {
            error = "the host's digests skip from day " + std::to_string(expected) + " to " +
                    std::to_string(grant.first_digest_day);
            return false;
        }
        host_digests_.insert(host_digests_.end(), grant.digests.begin(), grant.digests.end());
    }
    // A grant with an older day must not take back days already allowed.
    granted = std::max(granted, grant.up_to);
    return true;
}

void LockstepMachine::give_due_orders() {
    const int32_t today = world.today.day_count;
    while (!pending_.empty() && pending_.begin()->first <= today) {
        execute(world, pending_.begin()->second.order);
        pending_.erase(pending_.begin());
    }
}

bool LockstepMachine::waiting() const {
    const day& t = world.today;
    // A grant of 110 lets a machine at day_count 109 play once more; that brings it to 110, where
    // it waits.
    return halted || diverged || ended_() || t.paused != 0 || t.day_count >= granted;
}

int LockstepMachine::play(int max_days) {
    int played = 0;
    for (;;) {
        // Due orders come before the waiting test because one of them may lift the pause. They are
        // given even when max_days is 0.
        give_due_orders();
        if (played >= max_days || waiting()) break;
        if (before_day) before_day(world);
        running.play_day();
        ++played;
        const int32_t reached = world.today.day_count;
        // The digest is taken before the orders due on the new day are given. An order stamped for
        // a paused day may arrive after that day was digested, so it must not count towards the
        // digest.
        const uint64_t d = digest(world, network_digest_kind);
        if (unsent_.empty()) unsent_first_day_ = reached;
        unsent_.push_back(d);
        if (compare_with_host) {
            // Digests of days before the host's first are not this game's.
            while (!host_digests_.empty() && host_first_day_ < reached) {
                host_digests_.pop_front();
                ++host_first_day_;
            }
            // If the queue starts after the day reached, nothing is compared and the digests stay
            // for their own days.
            if (!host_digests_.empty() && host_first_day_ == reached) {
                if (host_digests_.front() != d) diverged = reached;
                host_digests_.pop_front();
                ++host_first_day_;
            }
        }
        if (checkpoint_days > 0 && reached % checkpoint_days == 0) take_checkpoint();
    }
    return played;
}

void LockstepMachine::take_checkpoint() {
    std::string error;
    auto bytes = save_game_bytes(world, error);
    // A failed save leaves the older checkpoints as they are, and play goes on.
    if (!bytes) return;
    checkpoints.push_back({world.today.day_count, std::move(*bytes), world.record.entries().size()});
    while (checkpoints.size() > 3) checkpoints.pop_front();
}

Digests LockstepMachine::take_digests() {
    Digests out{unsent_first_day_, std::move(unsent_)};
    unsent_.clear();
    unsent_first_day_ = world.today.day_count;
    return out;
}

std::vector<RecordedOrder> LockstepMachine::pending_orders() const {
    std::vector<RecordedOrder> out;
    out.reserve(pending_.size());
    for (const auto& [d, order] : pending_) out.push_back(order);
    return out;
}

LockstepHost::LockstepHost(LockstepMachine& own) : own(own) {
    own.compare_with_host = false;
    digests_first_day_ = own.world.today.day_count;
    // No day_count from 0 up equals -1, so the first grant() has something to send even without
    // orders.
    granted_sent_ = -1;
}

int32_t LockstepHost::stamp_day() const {
    const day& t = own.world.today;
    if (t.paused != 0) return t.day_count;
    // At day 100 with 4 extra days per step the stamp is 105. The lower bound of 1 keeps a running
    // stamp above today.
    const int32_t step = std::clamp<int32_t>(int32_t(t.extra_days_per_step) + 1, 1, 32768);
    return t.day_count + step;
}

std::optional<std::string> LockstepHost::give(uint8_t player, const Order& order) {
    if (player < 1 || player > max_players || !seats_[player].joined)
        return std::string("the player has no seat");
    const bool clock = std::holds_alternative<SetSpeed>(order.command) ||
                       std::holds_alternative<SetLevel>(order.command) ||
                       std::holds_alternative<TogglePause>(order.command) ||
                       std::holds_alternative<Pause>(order.command);
    // Bit p stands for player p, so player 3 is tested with mask 8.
    if (clock && (clock_players & (1u << player)) == 0)
        return std::string("the host's settings keep the clock and the level from this player");
    // The start and the editor are the host's; a player's giver is its seat,
    // whatever it claimed, so execute() judges it as that player everywhere.
    if (std::holds_alternative<StartAs>(order.command) ||
        std::holds_alternative<StartWatching>(order.command) ||
        std::holds_alternative<AwaitStart>(order.command) ||
        std::holds_alternative<EnterEditor>(order.command) ||
        std::holds_alternative<LeaveEditor>(order.command))
        return std::string("only the host starts the game or opens the editor");
    give_as_host(Order{Giver::player(player), order.command});
    return std::nullopt;
}

void LockstepHost::give_as_host(const Order& order) {
    const RecordedOrder stamped{stamp_day(), order, Refusal::none};
    outgoing_.push_back(stamped);
    std::string ignored;
    // Passing the machine's own granted day leaves its limit unchanged; this call just queues the
    // order. The same stamped copy waits in outgoing_ for the players.
    own.take(Grant{own.granted, {stamped}, 0, {}}, ignored);
}

void LockstepHost::join(uint8_t player) {
    if (player < 1 || player > max_players) return;
    // Starting at the host's day makes day_count + 1 the first digest expected from this player.
    seats_[player] = {true, own.world.today.day_count};
}

void LockstepHost::leave(uint8_t player) {
    if (player >= 1 && player <= max_players) seats_[player].joined = false;
}

bool LockstepHost::joined(uint8_t player) const {
    return player >= 1 && player <= max_players && seats_[player].joined;
}

int32_t LockstepHost::reached(uint8_t player) const {
    return player >= 1 && player <= max_players ? seats_[player].reached : 0;
}

std::optional<uint64_t> LockstepHost::digest_of(int32_t d) const {
    const int64_t i = int64_t(d) - int64_t(digests_first_day_);
    if (i < 0 || i >= int64_t(digests_.size())) return std::nullopt;
    return digests_[size_t(i)];
}

std::optional<int32_t> LockstepHost::take_digests(uint8_t player, const Digests& digests,
                                                  std::string& error) {
    if (!joined(player)) {
        error = "digests from a player without a seat";
        return std::nullopt;
    }
    Seat& seat = seats_[player];
    if (digests.digests.empty()) return std::nullopt;
    // A batch must continue right after the last accepted day. On an error, reached stays put;
    // since agreement also returns nullopt, the caller has to look at error to tell them apart.
    if (digests.first_day != seat.reached + 1) {
        error = "digests from day " + std::to_string(digests.first_day) + " after day " +
                std::to_string(seat.reached);
        return std::nullopt;
    }
    std::optional<int32_t> differs;
    for (size_t i = 0; i < digests.digests.size(); ++i) {
        const int32_t d = digests.first_day + int32_t(i);
        const auto mine = digest_of(d);
        if (!mine) {
            error = "a digest of day " + std::to_string(d) + ", which the host has not granted";
            return std::nullopt;
        }
        if (*mine != digests.digests[i] && !differs) differs = d;
    }
    seat.reached = digests.first_day + int32_t(digests.digests.size()) - 1;
    return differs;
}

int32_t LockstepHost::limit() const {
    // With players at 100 and 180 and a window of 256, the limit is 356. The sum is made in 64
    // bits so that it cannot overflow.
    int64_t limit = end_day;
    for (uint8_t p = 1; p <= max_players; ++p)
        if (seats_[p].joined)
            limit = std::min<int64_t>(limit, int64_t(seats_[p].reached) + window_days);
    return int32_t(limit);
}

int LockstepHost::play(int max_days) {
    // The host plays ahead of its slowest player by the window at most.
    own.granted = limit();
    const int played = own.play(max_days);
    // Draining the machine after each run keeps digests_ continuous, which digest_of() needs to
    // turn a day into an index.
    Digests mine = own.take_digests();
    if (digests_.empty() && !mine.digests.empty()) digests_first_day_ = mine.first_day;
    digests_.insert(digests_.end(), mine.digests.begin(), mine.digests.end());
    return played;
}

std::optional<Grant> LockstepHost::grant() {
    const int32_t up_to = own.world.today.day_count;
    if (outgoing_.empty() && up_to == granted_sent_ && digests_sent_ == digests_.size())
        return std::nullopt;
    Grant g;
    g.up_to = up_to;
    g.orders = std::move(outgoing_);
    outgoing_.clear();
    // With digests from day 101 and 20 already sent, the next one is for day 121.
    g.first_digest_day = digests_first_day_ + int32_t(digests_sent_);
    g.digests.assign(digests_.begin() + ptrdiff_t(digests_sent_), digests_.end());
    digests_sent_ = digests_.size();
    granted_sent_ = up_to;
    return g;
}

Grant LockstepHost::catch_up() const {
    Grant g;
    g.up_to = own.world.today.day_count;
    g.orders = own.pending_orders();
    g.first_digest_day = g.up_to + 1;
    return g;
}

}  // namespace kestrova::net
