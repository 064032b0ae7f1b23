// A recorded game played again from its start reaches the same state on
// every day, forward and back, and names where a changed record leaves it.
#include "simulation/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "save/save_support.h"
#include "world/order_codec.h"
#include "world/politic.h"
#include "world/record_archive.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

// Returns the lowest-numbered country that is in the group, or outside it when in_it is false.
// Empty slots are skipped, and the result is 0 when no country fits.
uint8_t country_of(const World& world, uint8_t group, bool in_it) {
    const day& today = world.today;
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get(); c && (c->group == group) == in_it)
            return uint8_t(i);
    return 0;
}

// A game of a player's orders of several kinds, on several days, one of
// them refused, with a pause; the state noted on two days once their
// orders were given.
struct Played {
    std::unique_ptr<HeadlessGame> game;
    // Each mark is a day count and the digest of the world on that day, taken after that day's
    // orders.
    std::vector<std::pair<int32_t, uint64_t>> marks;
};

Played played() {
    Played p{game_on_map(5), {}};
    HeadlessGame& g = *p.game;
    g.warp();
    g.start(uint8_t(4));
    // Found by search and not by fixed numbers, so the orders below fit whatever countries group 4
    // holds in this game.
    const uint8_t own = country_of(g.world, 4, true), other = country_of(g.world, 4, false);
    g.play(40);
    g.order(SendTroops{own, other, Army{g.world.countries[own]->infantry / 2}});
    g.order(Buy{own, Army{100}});
    // Two billion of the last kind, dca, is more than the treasury can pay. This is the refused
    // order that the test of changed outcomes looks for, so it has to stay a Buy and the first
    // refusal.
    g.order(Buy{own, Army{0, 0, 0, 0, 0, 0, 2000000000}});
    g.set_days_per_step(4);
    // Noted after the day's orders because a seek to a day also gives the orders of that day. A
    // digest taken before them would not match.
    p.marks.emplace_back(g.world.today.day_count, digest(g.world));
    g.play(100);
    g.order(Pause{});
    // play returns the number of days it played, so 0 shows that the pause held.
    EXPECT_EQ(g.play(10), 0) << "a paused game stands";
    g.order(TogglePause{});
    g.order(SetOrders{own, 0.3, uint8_t(2), std::nullopt});
    p.marks.emplace_back(g.world.today.day_count, digest(g.world));
    g.play(203);
    // Given on the last day with nothing played after it. A replay reaches the same state only if
    // it also gives the orders of its final day.
    g.order(SetLevel{0});
    return p;
}

class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        original = played();
        // Made with 77 where the recorded game used 5, so the two can only come to agree through
        // what the recording carries.
        replayed = game_on_map(77);
    }
    Played original;
    std::unique_ptr<HeadlessGame> replayed;
};

TEST_F(ReplayTest, AGameReplaysToItsStateExactly) {
    const World& saved = original.game->world;
    // The replay works on the world it is given, so the results are read from replayed->world,
    // which must outlive it.
    Replay replay(replayed->world, recording_of(saved));
    std::string error;
    ASSERT_TRUE(replay.restart(error)) << error;
    EXPECT_EQ(replay.day(), saved.record.start->day_count);
    int days = 0;
    while (replay.advance()) ++days;
    // One advance is one day, although the recorded game was played in steps of four days for most
    // of its length. The step length must not matter to the state.
    EXPECT_EQ(days, saved.today.day_count - saved.record.start->day_count);
    EXPECT_TRUE(replay.at_end());
    // The message is only built when the check fails, and only then is there a divergence to read.
    EXPECT_TRUE(replay.agrees()) << divergence_text(*replay.divergence());
    EXPECT_EQ(replay.digests_checked(), saved.record.digests().size());
    // Guards the test itself: agreement means little if hardly any digests were compared.
    EXPECT_GT(replay.digests_checked(), 10u);
    EXPECT_EQ(first_difference(replayed->world, saved), std::nullopt);
    EXPECT_EQ(chronicle_lines(replayed->world.today.chronicle),
              chronicle_lines(saved.today.chronicle));
    EXPECT_EQ(json_of(replayed->world), json_of(saved));
    // The replayed world's record is the game's, given again, not doubled.
    EXPECT_EQ(replayed->world.record.entries(), saved.record.entries());
    EXPECT_EQ(replayed->world.record.digests(), saved.record.digests());
    EXPECT_EQ(replayed->world.record.start, saved.record.start);
}

TEST_F(ReplayTest, ASeekReachesAnyDayForwardAndBack) {
    const World& saved = original.game->world;
    Replay replay(replayed->world, recording_of(saved));
    std::string error;
    // No restart is called first: seek brings a new replay to its start by itself.
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
    EXPECT_EQ(first_difference(replayed->world, saved), std::nullopt);
    // Back, forth and back again, each to the state the game had then.
    for (const size_t m : {size_t(1), size_t(0), size_t(1)}) {
        // The order of marks 1, 0, 1 goes back from the end, further back, and then forward again.
        // The state must not depend on the direction a day is reached from.
        const auto [day, state] = original.marks[m];
        ASSERT_EQ(replay.seek(day, error), Replay::Seek::reached) << error;
        EXPECT_EQ(replay.day(), day);
        EXPECT_EQ(digest(replayed->world), state) << m;
        // Taken over here, the record holds the orders up to this day.
        size_t up_to = 0;
        // Counts the entries up to and including this day. The record is in order of days, so the
        // first later entry ends the count.
        while (up_to < saved.record.entries().size() &&
               saved.record.entries()[up_to].day_count <= day)
            ++up_to;
        EXPECT_EQ(replayed->world.record.entries(),
                  std::vector<RecordedOrder>(saved.record.entries().begin(),
                                             saved.record.entries().begin() + long(up_to)));
    }
    // A day past the end is not an error: the seek stops on the last day and reports it as
    // reached.
    ASSERT_EQ(replay.seek(replay.last_day() + 500, error), Replay::Seek::reached) << error;
    EXPECT_EQ(replay.day(), replay.last_day());
    EXPECT_EQ(first_difference(replayed->world, saved), std::nullopt);
    EXPECT_TRUE(replay.agrees());
}

TEST_F(ReplayTest, ASeekCanBeStoppedAndTellsItsProgress) {
    Replay replay(replayed->world, recording_of(original.game->world));
    std::string error;
    std::vector<int32_t> told;
    // The callback is told each day and stops the seek by returning false. The 25th call is the
    // first to do so, as told.size() is then 25.
    const auto outcome = replay.seek(replay.last_day(), error, [&](int32_t day) {
        told.push_back(day);
        return told.size() < 25;
    });
    EXPECT_EQ(outcome, Replay::Seek::cancelled);
    ASSERT_EQ(told.size(), 25u);
    EXPECT_EQ(told.front(), replay.first_day());
    // The first call is for the first day itself, so 25 calls cover 24 steps.
    EXPECT_EQ(told.back(), told.front() + 24);
    // The seek halts on the day it last told, without playing another one after the callback said
    // no.
    EXPECT_EQ(replay.day(), told.back());
    // And goes on from there.
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached);
    EXPECT_EQ(first_difference(replayed->world, original.game->world), std::nullopt);
}

// A changed order: the first digest after it differs, the one before agreed.
TEST_F(ReplayTest, AChangedOrderIsNamedByTheFirstDigestThatDiffers) {
    Recording changed = recording_of(original.game->world);
    const auto send = std::find_if(
        changed.orders.begin(), changed.orders.end(),
        [](const RecordedOrder& o) { return std::holds_alternative<SendTroops>(o.order.command); });
    ASSERT_NE(send, changed.orders.end());
    // The order is still carried out, only with more troops, so its outcome agrees and the change
    // can only show in a later digest.
    std::get<SendTroops>(send->order.command).army.infantry += 1000;
    const int32_t sent_on = send->day_count;
    Replay replay(replayed->world, changed);
    std::string error;
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
    ASSERT_FALSE(replay.agrees());
    const Divergence& d = *replay.divergence();
    EXPECT_EQ(d.kind, Divergence::Kind::digest);
    EXPECT_GT(d.day_count, sent_on);
    // Digests fall on multiples of record_digest_days. The first one after the order is at most
    // that many days away, and exactly that many when the order itself was given on a digest day,
    // whose digest was taken before it.
    EXPECT_LE(d.day_count, sent_on + record_digest_days);
    EXPECT_EQ(d.day_count % record_digest_days, 0);
    ASSERT_TRUE(replay.last_agreed_day());
    // The digest before still agreed, so the two days together enclose the stretch in which the
    // games parted.
    EXPECT_EQ(*replay.last_agreed_day(), d.day_count - record_digest_days);
    // The seek ran on to the last day despite the divergence, and the state there still differs.
    EXPECT_NE(first_difference(replayed->world, original.game->world), std::nullopt);
    EXPECT_EQ(divergence_text(d).find("the state's digest is 0x"), 0u) << divergence_text(d);
}

// An order refused in the game but carried out again, or the reverse.
TEST_F(ReplayTest, AnOrderMeetingAnotherOutcomeIsADivergence) {
    Recording changed = recording_of(original.game->world);
    size_t refused = 0;
    while (refused < changed.orders.size() && !changed.orders[refused].refused()) ++refused;
    ASSERT_LT(refused, changed.orders.size());
    // One infantry can be paid for, so the order recorded as refused is now carried out. std::get
    // throws if the first refused order is not a Buy, which ties this line to the orders in
    // played().
    std::get<Buy>(changed.orders[refused].order.command).army = Army{1};
    Replay replay(replayed->world, changed);
    std::string error;
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
    ASSERT_FALSE(replay.agrees());
    const Divergence& d = *replay.divergence();
    // The outcome is compared as the order is given, before the next digest is reached, and the
    // first divergence found is the one kept.
    EXPECT_EQ(d.kind, Divergence::Kind::outcome);
    // The divergence holds the order's index in the recording, so it can be named among several
    // given on the same day.
    EXPECT_EQ(d.order, refused);
    EXPECT_EQ(d.day_count, changed.orders[refused].day_count);
    EXPECT_EQ(d.recorded_refusal, Refusal::cannot_pay);
    EXPECT_EQ(d.replayed_refusal, Refusal::none);
    EXPECT_NE(divergence_text(d).find("was carried out, recorded as refused (The treasury"),
              std::string::npos)
        << divergence_text(d);
}

TEST_F(ReplayTest, AChangedStartIsNamedAtItsDay) {
    Recording changed = recording_of(original.game->world);
    // The start with one figure changed, as a file might carry it.
    std::string error;
    auto plain = *unpack_start(changed.start->packed, error);
    Message game = *unflatten(plain, error);
    // The packed start is opened down to its messages, one country's money is changed, and the
    // whole is packed again. It is still a valid start, only not the one that was recorded.
    edit_sub(game, "country.30", [](Message& c) { c.add_int32("money", 12345); });
    GameStartArchive start = *changed.start;
    start.packed = *pack_start(*flatten(game), error);
    // The archive is shared and const, so a changed copy takes its place in this recording and the
    // original game keeps its own.
    changed.start = std::make_shared<const GameStartArchive>(start);
    Replay replay(replayed->world, changed);
    // restart succeeds even though the start differs: a changed start is reported as a divergence
    // and does not stop the replay.
    ASSERT_TRUE(replay.restart(error)) << error;
    ASSERT_FALSE(replay.agrees());
    EXPECT_EQ(replay.divergence()->kind, Divergence::Kind::start);
    EXPECT_EQ(replay.divergence()->day_count, start.day_count);
    // Not even the first day agreed, so there is no last agreed day to give.
    EXPECT_FALSE(replay.last_agreed_day());
}

// Orders of every kind, the editor's among them, through a save: loaded
// and replayed, the game reaches the saved state, its log and its record.
TEST(ReplayKindsTest, EveryKindOfOrderReplaysThroughASave) {
    auto game = game_on_map(8);
    HeadlessGame& g = *game;
    g.warp();
    g.start(uint8_t(4));
    const World& w = g.world;
    // Gives an order as the editor, straight to the world, so that it enters the same record as
    // the player's orders.
    const auto editor = [&](const Command& c) { return execute(g.world, {Giver::editor(), c}); };
    g.play(30);
    const uint8_t own = country_of(w, 4, true), other = country_of(w, 4, false);
    g.order(SetOrders{own, 0.4, uint8_t(1), uint8_t(5)});
    g.order(Buy{own, Army{200, 3}});
    g.order(SendTroops{own, other, Army{w.countries[own]->infantry / 3}});
    g.order(RetreatTroops{other, own});
    g.order(SetSpeed{3, 1});
    g.order(SetLevel{2});
    g.order(TogglePause{});
    // The second toggle undoes the first, so the days played next are not lost to a pause.
    g.order(TogglePause{});
    g.play(20);
    g.order(Pause{});
    editor(EnterEditor{});
    editor(EditCountry{other, 2, "Nouveau Pays", 5000000, -20, 0.03, 40, 12, true, true,
                       Army{1000, 10, 1, 2, 3, 0, 4}});
    editor(AddGroup{});
    // Read after AddGroup, when the new group is the last one. The edits below need its number.
    const uint8_t added = uint8_t(w.today.last_group);
    editor(Paint{country_of(w, 4, false), added});
    editor(EditGroup{added, "New Order", Colour{9, 8, 7, 0}, uint8_t(1), "flag.tif"});
    editor(SetColour{added, Colour{1, 200, 3, 0}});
    editor(AddPolitic{});
    const uint8_t politic = uint8_t(w.today.last_politic);
    editor(EditPolitic{politic, "Neutralism", 0.5f, 0.25f});
    editor(SetRelation{politic, 1, ennemy_relation});
    editor(DeletePolitic{politic});
    editor(SetPlayer{3, 2});
    editor(DefaultArmy{own});
    editor(SetFlagFile{1, "other.tif"});
    // The group is deleted after a country was painted with it, so the replay has to carry out the
    // same clearing up.
    editor(DeleteGroup{added});
    editor(LeaveEditor{});
    g.order(SetLogResistance{false});
    g.order(AwaitStart{});
    g.order(StartAs{4});
    g.play(60);
    g.order(StartWatching{});
    g.play(45);
    std::set<size_t> kinds;
    for (const RecordedOrder& o : w.record.entries()) kinds.insert(o.order.command.index());
    // Fails when a kind of order is missing from the list above, so a new kind must be added here
    // before its replay counts as tested.
    EXPECT_EQ(kinds.size(), order_tag_count);

    std::string error;
    const auto bytes = save_game_bytes(w, error);
    ASSERT_TRUE(bytes) << error;
    auto saved = game_on_map();
    ASSERT_TRUE(load_game_bytes(*bytes, saved->world, error)) << error;
    auto replayed = game_on_map();
    // The recording is taken from the loaded world and not from the game in memory, so the save
    // has to carry the start, the orders and the digests.
    Replay replay(replayed->world, recording_of(saved->world));
    ASSERT_EQ(replay.seek(replay.last_day(), error), Replay::Seek::reached) << error;
    EXPECT_TRUE(replay.agrees()) << divergence_text(*replay.divergence());
    const auto difference = first_difference(saved->world, replayed->world);
    EXPECT_EQ(difference, std::nullopt) << difference_text(*difference);
    EXPECT_EQ(chronicle_lines(replayed->world.today.chronicle),
              chronicle_lines(saved->world.today.chronicle));
    EXPECT_EQ(replayed->world.record.entries(), w.record.entries());
}

TEST(ReplayRefusalTest, ARecordThatCannotBePlayedIsRefused) {
    auto game = game_on_map();
    game->warp();
    Recording whole = recording_of(game->world);
    // With the flag set the record may lack orders, so it is refused at the outset and not played
    // to a wrong state.
    Recording overflowed = whole;
    overflowed.overflowed = true;
    Recording startless = whole;
    startless.start.reset();
    for (const auto& [recording, reason] :
         {std::pair{overflowed, "its record overflowed"}, std::pair{startless, "no start"}}) {
        auto other = game_on_map();
        Replay replay(other->world, recording);
        std::string error;
        EXPECT_FALSE(replay.restart(error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // After a failed restart there is nothing to play, and advance says so by returning false.
        EXPECT_FALSE(replay.advance());
    }
}

}  // namespace
}  // namespace kestrova
