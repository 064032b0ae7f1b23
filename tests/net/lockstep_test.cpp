/*
 * Plays one game on several machines in one process and checks that they stay identical day by
 * day. The host plays ahead within a window and grants days together with the orders stamped on
 * them; each player plays what it was granted and returns digests, which the host compares with
 * its own. The host's record keeps the orders with their days, so a lone machine can replay them
 * from the starting save and must end in the same world.
 */
#include "net/lockstep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "simulation/command.h"
#include "support/default_game.h"
#include "world/game_archive.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova::net {
namespace {

using testing::DefaultGame;

// Every message goes through its bytes, as it would on a socket.
template <class M>
M wire(const M& message, Reader reader) {
    const Bytes frame = encode_message(message);
    std::string error;
    // decode_message takes the frame without its first four bytes. `reader` names the receiving
    // side, so what the host sends is read as Reader::player.
    auto back = decode_message(reader, std::span(frame).subspan(4), error);
    EXPECT_TRUE(back) << error;
    return std::get<M>(*back);
}

// The first country of a group, in index order.
uint8_t country_of(const World& world, uint8_t group) {
    // Empty slots are skipped, and a group without a country gives 0.
    for (int c = world.today.first_country; c <= world.today.last_country; ++c)
        if (world.countries[size_t(c)] && world.countries[size_t(c)]->group == group)
            return uint8_t(c);
    return 0;
}

struct Machine {
    // The machine works on this game's world, so the game is declared first and outlives it.
    DefaultGame game;
    std::unique_ptr<LockstepMachine> machine;
    // Made once the world holds the state it plays on from.
    void make() { machine = std::make_unique<LockstepMachine>(game.world, [] { return false; }); }
};

// A host and its players in one process: the host's game, the players'
// games loaded from the host's save when they join, the messages between
// them passed through the codec.
class Lockstep {
public:
    // The comma expression makes the host's machine before `host_` is given it, which needs `own_`
    // declared ahead of `host_`. Player p is seated in group p + 1, so player 1 leads group 2 and
    // player 2 leads group 3.
    explicit Lockstep(int players, int32_t window = 16) : host_((own_.make(), *own_.machine)) {
        host_.window_days = window;
        // Saved before the first order, so a replay from here also meets the watching and seating
        // orders.
        start_ = *save_game_bytes(own_.game.world, error_);
        for (int p = 1; p <= players; ++p) join(uint8_t(p));
        host_.give_as_host({Giver::editor(), StartWatching{}});
        for (int p = 1; p <= players; ++p) seat(uint8_t(p), uint8_t(p + 1));
    }

    // No day is played between the save and the catch-up, so the orders fit the state they go
    // with. The host counts the player in only after its machine has taken both. Joining again
    // replaces the Machine with a new one.
    void join(uint8_t p) {
        auto player = std::make_unique<Machine>();
        const auto save = save_game_bytes(own_.game.world, error_);
        EXPECT_TRUE(load_game_bytes(*save, player->game.world, error_)) << error_;
        player->make();
        EXPECT_TRUE(player->machine->take(wire(host_.catch_up(), Reader::player), error_));
        host_.join(p);
        players_[p] = std::move(player);
    }
    void seat(uint8_t p, uint8_t group) {
        host_.give_as_host({Giver::editor(), SetPlayer{group, p}});
    }
    // Leaving comes first, so the host no longer waits for this player. Its groups then go to
    // player 0 by an order, which the other machines carry out as well. Until the player joins
    // again, player(p) and machine(p) throw.
    void drop(uint8_t p) {
        host_.leave(p);
        players_.erase(p);
        for (int g = world().today.first_group; g <= world().today.last_group; ++g)
            if (world().groups[size_t(g)] && world().groups[size_t(g)]->player == p)
                host_.give_as_host({Giver::editor(), SetPlayer{uint8_t(g), 0}});
    }

    // One round: the host plays a few days and grants them, every player
    // plays what it was granted and reports its digests.
    void round(int host_days = 7) {
        host_.play(host_days);
        if (auto g = host_.grant()) {
            for (auto& [p, player] : players_)
                ASSERT_TRUE(player->machine->take(wire(*g, Reader::player), error_)) << error_;
        }
        for (auto& [p, player] : players_) {
            // The count is far above any grant used here, so the grant is what stops the player.
            player->machine->play(1000);
            const Digests d = wire(player->machine->take_digests(), Reader::host);
            // A differing day is kept for the test to judge, while an error text fails the round
            // at once. That ASSERT leaves only round(), not the test that called it.
            if (const auto differs = host_.take_digests(p, d, error_)) host_differs_[p] = *differs;
            ASSERT_TRUE(error_.empty()) << error_;
        }
    }
    // Until every machine reached the day (or stands still).
    void play_to(int32_t day_count) {
        for (int guard = 0; guard < 5000; ++guard) {
            bool all = world().today.day_count >= day_count;
            for (auto& [p, player] : players_)
                all = all && player->game.world.today.day_count >= day_count;
            if (all) break;
            // Holds the host at the target. Playing 7 days a round, it would otherwise reach day
            // 42 on the way to day 40, and the tests compare worlds on one exact day.
            host_.end_day = day_count;
            round();
        }
        // Lifted again, so that rounds run directly by a test are not held at this day.
        host_.end_day = INT32_MAX;
        if (world().today.day_count < day_count) FAIL() << "the machines stopped before day " << day_count;
    }
    // Gives nullopt when the host takes the order and a text when it does not. An order that was
    // taken can still be refused when it is carried out; the record shows that. `claimed` is only
    // what the message says, as the host goes by `p`.
    std::optional<std::string> give(uint8_t p, Command command, Giver claimed = {}) {
        const GiveOrder sent = wire(GiveOrder{1, Order{claimed, std::move(command)}}, Reader::host);
        return host_.give(p, sent.order);
    }

    World& world() { return own_.game.world; }
    World& player(uint8_t p) { return players_.at(p)->game.world; }
    LockstepMachine& machine(uint8_t p) { return *players_.at(p)->machine; }
    LockstepHost& host() { return host_; }
    const Bytes& start() const { return start_; }
    // Player number to the day the host found to differ; a later finding overwrites an earlier
    // one.
    std::map<uint8_t, int32_t> host_differs_;

private:
    Machine own_;
    LockstepHost host_;
    std::map<uint8_t, std::unique_ptr<Machine>> players_;
    Bytes start_;
    std::string error_;
};

// The same orders played by one machine alone, from the same start: each
// recorded order given on its day, the days played one by one.
void replay(const Bytes& start, const std::vector<RecordedOrder>& orders, int32_t to, World& into) {
    std::string error;
    ASSERT_TRUE(load_game_bytes(start, into, error)) << error;
    into.record.clear();
    Running running(into);
    size_t next = 0;
    while (into.today.day_count < to) {
        // Orders of one day are given in recorded order before that day is played. The list must
        // be sorted by day and start no earlier than the save: an order for a passed day would
        // never match and would hold up all those after it. Orders of day `to` itself are not
        // given.
        while (next < orders.size() && orders[next].day_count == into.today.day_count)
            execute(into, orders[next++].order);
        running.play_day();
    }
}

void expect_same(const World& a, const World& b) {
    EXPECT_EQ(digest(a), digest(b));
    // The digests tell only that the worlds differ; this names the place and the field.
    if (const auto d = first_difference(a, b)) ADD_FAILURE() << difference_text(*d);
}

TEST(LockstepTest, ThreeMachinesWithOrdersOnBothSidesEndAsOneReplayOfTheOrders) {
    Lockstep game(2);
    // Groups 2 and 3 are led by players 1 and 2, so each player orders its own country about.
    const uint8_t mine = country_of(game.world(), 2);
    const uint8_t theirs = country_of(game.world(), 3);
    const int32_t first = game.world().today.day_count;
    game.play_to(first + 40);
    EXPECT_EQ(game.give(1, Buy{mine, Army{100, 3, 0, 0, 0, 0, 0}}), std::nullopt);
    EXPECT_EQ(game.give(2, SetOrders{theirs, 0.2, std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(game.give(1, SetSpeed{4, 2}), std::nullopt);
    game.play_to(first + 300);
    EXPECT_EQ(game.give(2, SendTroops{theirs, mine, Army{10, 0, 0, 0, 0, 0, 0}}), std::nullopt);
    game.play_to(first + 730);

    expect_same(game.world(), game.player(1));
    expect_same(game.world(), game.player(2));
    EXPECT_TRUE(game.host_differs_.empty());
    // The host's record is the game's: played alone, it gives the same world.
    DefaultGame alone;
    replay(game.start(), game.world().record.entries(), first + 730, alone.world);
    expect_same(game.world(), alone.world);
    // Player 2's SendTroops was the last order given, so it must close the record on each machine.
    for (const World* w : {&game.world(), &game.player(1), &game.player(2)})
        EXPECT_EQ(w->record.entries().back().order.by, Giver::player(2));
    // The speed took effect on every machine on the host's stamp.
    EXPECT_EQ(game.player(2).today.extra_days_per_step, 2);
}

TEST(LockstepTest, AnOrderForAnotherPlayersGroupIsRefusedOnEveryMachine) {
    Lockstep game(2);
    const uint8_t theirs = country_of(game.world(), 3);
    const int32_t first = game.world().today.day_count;
    game.play_to(first + 10);
    // Player 1 claims to be player 2, then the editor: the host gives it as player 1.
    ASSERT_EQ(game.give(1, Buy{theirs, Army{100, 0, 0, 0, 0, 0, 0}}, Giver::player(2)),
              std::nullopt);
    ASSERT_EQ(game.give(1, Paint{theirs, 2}, Giver::editor()), std::nullopt);
    game.play_to(first + 30);
    for (const World* w : {&game.world(), &game.player(1), &game.player(2)}) {
        const auto& entries = w->record.entries();
        ASSERT_GE(entries.size(), 2u);
        // The host took both orders, and the refusals came when they were carried out. The Buy
        // stands last but one, the Paint last.
        EXPECT_EQ(entries[entries.size() - 2].refusal, Refusal::not_leader);
        EXPECT_EQ(entries.back().refusal, Refusal::editor_only);
        EXPECT_EQ(entries.back().order.by, Giver::player(1));
    }
    expect_same(game.world(), game.player(2));
}

TEST(LockstepTest, TheClockIsOnlyForThePlayersTheHostAllows) {
    Lockstep game(2);
    // Bit p stands for player p: 1u << 2 lets player 2 in and leaves player 1 out. The refusal
    // comes straight from give().
    game.host().clock_players = 1u << 2;
    EXPECT_NE(game.give(1, TogglePause{}), std::nullopt);
    EXPECT_NE(game.give(1, StartWatching{}), std::nullopt);
    EXPECT_EQ(game.give(2, TogglePause{}), std::nullopt);
}

TEST(LockstepTest, APauseStopsEveryMachineOnOneDayAndAnOrderWhilePausedIsGivenThere) {
    Lockstep game(2);
    const int32_t first = game.world().today.day_count;
    game.play_to(first + 20);
    ASSERT_EQ(game.give(2, TogglePause{}), std::nullopt);
    // The day of the pause is not known beforehand, so there is no target for play_to. Twenty
    // rounds let the order take effect and the players catch up with the host.
    for (int i = 0; i < 20; ++i) game.round();
    const int32_t paused = game.world().today.day_count;
    EXPECT_EQ(game.world().today.paused, 1);
    EXPECT_EQ(game.player(1).today.day_count, paused);
    EXPECT_EQ(game.player(2).today.day_count, paused);
    const uint8_t mine = country_of(game.world(), 2);
    ASSERT_EQ(game.give(1, SetOrders{mine, 0.3, std::nullopt, std::nullopt}), std::nullopt);
    ASSERT_EQ(game.give(1, TogglePause{}), std::nullopt);
    game.play_to(paused + 60);
    expect_same(game.world(), game.player(1));
    expect_same(game.world(), game.player(2));
    // The order that ends the pause is the last one and bears the paused day, so no day passed
    // while it waited.
    EXPECT_EQ(game.world().record.entries().back().day_count, paused);
}

TEST(LockstepTest, AOneFieldDifferenceIsCaughtAndNamedOnTheDayItHappens) {
    Lockstep game(2);
    const int32_t first = game.world().today.day_count;
    const int32_t planted = first + 50;
    // The hook alters one machine's world outside any order, on a single day and by a single unit.
    game.machine(2).before_day = [planted](World& w) {
        if (w.today.day_count == planted) w.countries[21]->money += 1;
    };
    game.play_to(first + 49);
    // A diverged player stands still, so play_to would wait for it in vain; the rounds are run
    // here until the difference is noticed.
    for (int i = 0; i < 30 && !game.machine(2).diverged; ++i) game.round();
    // The player stops at the end of that day, and the host names it too.
    ASSERT_EQ(game.machine(2).diverged, planted + 1);
    EXPECT_EQ(game.player(2).today.day_count, planted + 1);
    EXPECT_EQ(game.host_differs_.at(2), planted + 1);
    EXPECT_FALSE(game.machine(1).diverged);
    EXPECT_FALSE(game.host_differs_.count(1));
    // The host's state of that day, played again from its checkpoint.
    DefaultGame host_then;
    // The host may have played on, so its state of that day is rebuilt; comparing its present
    // world could show later changes as well.
    replay(game.start(), game.world().record.entries(), planted + 1, host_then.world);
    const auto difference = first_difference(host_then.world, game.player(2));
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->place, "country 21 (Russia)");
    EXPECT_EQ(difference->field, "money");
}

TEST(LockstepTest, APlayerWhoDropsIsLedByTheComputerAndRejoinsFromTheHostsState) {
    Lockstep game(2);
    const int32_t first = game.world().today.day_count;
    const uint8_t theirs = country_of(game.world(), 3);
    game.play_to(first + 100);
    game.drop(2);
    // A hundred days is far beyond the window of 16, so this also shows that the host does not
    // wait for a player who left.
    game.play_to(first + 200);
    EXPECT_EQ(game.world().groups[3]->player, 0);
    EXPECT_EQ(game.player(1).groups[3]->player, 0);
    // Back: the host's state, the orders it has not carried out, its seat.
    game.join(2);
    game.seat(2, 3);
    // The seat is an order that reaches player 2 in a grant, so days must pass before its world
    // shows the new leader.
    game.play_to(first + 260);
    EXPECT_EQ(game.player(2).groups[3]->player, 2);
    ASSERT_EQ(game.give(2, SetOrders{theirs, 0.25, std::nullopt, std::nullopt}), std::nullopt);
    game.play_to(first + 400);
    expect_same(game.world(), game.player(1));
    expect_same(game.world(), game.player(2));
    EXPECT_TRUE(game.host_differs_.empty());
    DefaultGame alone;
    // Dropping and seating were orders too, so the replay goes through them from the first save.
    replay(game.start(), game.world().record.entries(), first + 400, alone.world);
    expect_same(game.world(), alone.world);
}

TEST(LockstepTest, TheHostWaitsForItsSlowestPlayerWithinItsWindow) {
    Lockstep game(1, 10);
    const int32_t first = game.world().today.day_count;
    // No grant is sent and no digest comes back, so the host stops 10 days ahead although it is
    // asked for 1000.
    game.host().play(1000);
    EXPECT_EQ(game.world().today.day_count, first + 10);
    EXPECT_EQ(game.host().reached(1), first);
}

// The check of every day is the whole state's 64-bit digest of the fast
// kind, one for each day played, on the day's own number.
TEST(LockstepTest, EveryDayPlayedIsDigestedWholeByTheFastKind) {
    DefaultGame game;
    LockstepMachine machine(game.world, [] { return false; });
    std::string error;
    ASSERT_TRUE(machine.take(Grant{game.world.today.day_count + 40, {}, 0, {}}, error));
    std::vector<uint64_t> seen;
    for (int d = 0; d < 40; ++d) {
        ASSERT_EQ(machine.play(1), 1);
        const Digests digests = machine.take_digests();
        // Taking the digests empties the list, so each turn finds just the one of the day played
        // last.
        ASSERT_EQ(digests.digests.size(), 1u);
        EXPECT_EQ(digests.first_day, game.world.today.day_count);
        EXPECT_EQ(digests.digests[0], digest(game.world, DigestKind::lanes));
        seen.push_back(digests.digests[0]);
    }
    // std::unique drops only equal neighbours, so the digests must be sorted for a repeat to be
    // found.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every day's state differs";
}

TEST(LockstepTest, AGrantThatWouldGiveAnOrderOnAPassedDayIsRefused) {
    DefaultGame game;
    LockstepMachine machine(game.world, [] { return false; });
    std::string error;
    ASSERT_TRUE(machine.take(Grant{game.world.today.day_count + 5, {}, 0, {}}, error));
    // Brings the machine to the end of its grant, so an order stamped one day earlier can no
    // longer be given on its day.
    machine.play(5);
    const RecordedOrder late{game.world.today.day_count - 1, Order{Giver::player(1), Pause{}}};
    EXPECT_FALSE(machine.take(Grant{game.world.today.day_count, {late}, 0, {}}, error));
    EXPECT_NE(error.find("passed"), std::string::npos);
}

}  // namespace
}  // namespace kestrova::net
