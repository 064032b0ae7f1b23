// kestrova-sim --replay: a sound game plays again to the same history and
// dump; a changed order or start is named by its first day and the fields
// it changed; a record that cannot be played is refused.
#include <gtest/gtest.h>

#include "save/save_support.h"
#include "support/sim_run.h"
#include "world/build_id.h"
#include "world/record_archive.h"
#include "world/save_file.h"

namespace kestrova {
namespace {

// Checks replays from the outside: a test makes a saved game, usually through save_played_game,
// runs the program on it and judges the exit status and error text. Damage is done between those
// steps: read_game turns the file into a Message, the test alters part of its record, and
// write_game puts it back over the same file. Where a difference is expected, the digests and the
// saved end state stay untouched, so the replay has the original play to disagree with. Status 0
// means agreement, 3 a difference, 1 a record refused and 2 options that clash.
class SimReplayTest : public testing::SimRunTest {
protected:
    // A game of a player's orders (a send among them), saved; the day of
    // the send.
    int32_t save_played_game(const std::string& file) {
        auto game = game_on_map(5);
        game->warp();
        game->start(uint8_t(4));
        const World& w = game->world;
        game->play(100);
        uint8_t own = 0, other = 0;
        for (int i = w.today.first_country; i <= w.today.last_country; ++i)
            if (const Country* c = w.countries[size_t(i)].get())
                (c->group == 4 ? own : other) = uint8_t(i);
        // Taken before the order is given and before play goes on, so it is the day the record
        // must show for the send.
        const int32_t sent_on = w.today.day_count;
        const CommandResult sent =
            game->order(SendTroops{own, other, Army{w.countries[own]->infantry / 2}});
        EXPECT_TRUE(sent.ok()) << refusal_text(sent.refusal);
        game->order(Buy{own, Army{50}});
        game->set_days_per_step(5);
        game->play(300);
        std::string error;
        EXPECT_TRUE(save_game_file(file, w, error)) << error;
        return sent_on;
    }

    // A file that does not parse is reported here but gives an empty Message, because a fatal
    // assertion cannot be used in a function that returns a value.
    Message read_game(const std::string& file) {
        const std::string bytes = read(file);
        std::string error;
        auto game = unflatten(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
        EXPECT_TRUE(game) << error;
        return game ? *game : Message{};
    }
    // Replaces the whole file; a failed assertion leaves only this helper, and the calling test
    // goes on.
    void write_game(const std::string& file, const Message& game) {
        std::string error;
        ASSERT_TRUE(write_file_atomically(file, *flatten(game), error)) << error;
    }
};

// Two runs write the same three outputs under different names, one from settings on the command
// line and one from the saved record alone, and the pairs must match byte for byte.
TEST_F(SimReplayTest, ASoundGameReplaysToTheSameHistoryAndDump) {
    const std::string run = "--player 6 --level hard --speed 3 --days 400 --seed 9 --history";
    const std::string outputs1 = " --dump '" + path("d1.json") + "' --events '" + path("e1.jsonl") +
                                 "' --stats '" + path("s1.csv") + "'";
    const std::string outputs2 = " --dump '" + path("d2.json") + "' --events '" + path("e2.jsonl") +
                                 "' --stats '" + path("s2.csv") + "'";
    ASSERT_EQ(sim(run + " --save '" + path("a.kestrova") + "'" + outputs1), 0) << err;
    const std::string history = out;
    // The least size keeps two empty or cut-off histories from passing as equal.
    ASSERT_GT(history.size(), 10000u);
    ASSERT_EQ(sim("--replay '" + path("a.kestrova") + "' --history" + outputs2), 0) << err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts in full.
    EXPECT_TRUE(out == history) << "the replay's history differs";
    EXPECT_TRUE(read(path("d2.json")) == read(path("d1.json"))) << "the replay's dump differs";
    ASSERT_GT(read(path("e1.jsonl")).size(), 10000u);
    EXPECT_TRUE(read(path("e2.jsonl")) == read(path("e1.jsonl"))) << "its events differ";
    EXPECT_TRUE(read(path("s2.csv")) == read(path("s1.csv"))) << "its statistics differ";
    // The count shows that digests were really compared; a replay that checked none could not
    // pass.
    EXPECT_NE(err.find("The replay agrees with its record (13 digests checked)"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("warning"), std::string::npos) << err;

    // The run's settings are orders of its record, so the replay has them.
    World world;
    std::string error;
    ASSERT_TRUE(load_game_file(path("a.kestrova"), world, error)) << error;
    const auto& orders = world.record.entries();
    // The record keeps its own order, not that of the command line: level, start, then speed,
    // though --player came first. The option --speed 3 is recorded as SetSpeed{4, 2}.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].order.command, Command(SetLevel{0}));
    EXPECT_EQ(orders[1].order.command, Command(StartAs{6}));
    EXPECT_EQ(orders[2].order.command, Command(SetSpeed{4, 2}));
    EXPECT_EQ(world.record.version, build_id());
}

TEST_F(SimReplayTest, AChangedOrderIsNamedByItsFirstDayAndTheFieldsItChanged) {
    const std::string file = path("g.kestrova");
    const int32_t sent_on = save_played_game(file);
    // The untouched file must replay cleanly first, so that the status 3 below can come only from
    // the edit.
    ASSERT_EQ(sim("--replay '" + file + "' --quiet"), 0) << err;

    Message game = read_game(file);
    World saved;
    std::string error;
    ASSERT_TRUE(load_game_file(file, saved, error)) << error;
    // A copy, so the edit below leaves the orders in saved as they were loaded.
    auto orders = saved.record.entries();
    const auto send = std::find_if(orders.begin(), orders.end(), [](const RecordedOrder& o) {
        return std::holds_alternative<SendTroops>(o.order.command);
    });
    ASSERT_NE(send, orders.end());
    ASSERT_EQ(send->day_count, sent_on);
    // Halves the force a second time: of 1000 infantry the played order sent 500, and the record
    // now says 250.
    std::get<SendTroops>(send->order.command).army.infantry /= 2;
    // Only the orders change. The digests packed with them are those of the original play, and
    // false marks the record as not overflowed.
    game.add_bytes("record", *pack_record(orders, saved.record.digests(), false, error));
    write_game(file, game);

    EXPECT_EQ(sim("--replay '" + file + "' --quiet"), 3) << err;
    // The first digest after the send is the first to differ.
    const int32_t first = (sent_on / record_digest_days + 1) * record_digest_days;
    // With digests every 30 days, say, and a send on day 100, the division gives 3 and the first
    // differing digest falls on day 120. A send on day 90 also gives 120, since the order came
    // after that day's play.
    EXPECT_NE(err.find("leaves its record on day " + std::to_string(first) + " ("),
              std::string::npos)
        << err;
    // One interval earlier, so day 90 in that example: the last digest that the changed order
    // could not touch.
    EXPECT_NE(err.find("it agreed last on day " + std::to_string(first - record_digest_days)),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("its end state differs from the save in "), std::string::npos) << err;
    // Each field named with its country and both values.
    EXPECT_NE(err.find("\n  country "), std::string::npos) << err;
    EXPECT_NE(err.find(" against "), std::string::npos) << err;
}

// Alters the state the replay begins from rather than an order, so the very first comparison must
// fail and no later day may be blamed.
TEST_F(SimReplayTest, AChangedFigureOfTheStartIsNamedAtTheStart) {
    const std::string file = path("g.kestrova");
    save_played_game(file);
    Message game = read_game(file);
    std::string error;
    // Points into game.fields, so it must be used before add_bytes replaces that field below. It
    // is null if the field holds something other than bytes.
    auto* packed = std::get_if<Message::Bytes>(&game.fields.at("record.start"));
    ASSERT_TRUE(packed);
    // The start is a message packed inside the message: it is unpacked to bytes and then parsed,
    // and the way back below does the same in reverse.
    Message start = *unflatten(*unpack_start(*packed, error), error);
    const int32_t start_day = *start.find<int32_t>("day.day_count");
    edit_sub(start, "country.21", [](Message& c) { c.add_int32("money", 1234567); });
    // The field record.start_digest is not updated, so the restored start no longer matches it.
    game.add_bytes("record.start", *pack_start(*flatten(start), error));
    write_game(file, game);

    EXPECT_EQ(sim("--replay '" + file + "' --quiet"), 3) << err;
    EXPECT_NE(err.find("leaves its record on day " + std::to_string(start_day) + " ("),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("the start restores to the digest"), std::string::npos) << err;
    // With no digest matched before the first difference, there is no last day of agreement to
    // name.
    EXPECT_NE(err.find("it did not agree even at its start"), std::string::npos) << err;
    EXPECT_NE(err.find("its end state differs from the save in "), std::string::npos) << err;
    EXPECT_NE(err.find("\n  country "), std::string::npos) << err;
}

// Only the version text is changed, so the play still agrees: another build's name brings a
// warning but leaves the status at 0.
TEST_F(SimReplayTest, AnotherBuildsRecordIsReplayedWithAWarning) {
    const std::string file = path("g.kestrova");
    save_played_game(file);
    Message game = read_game(file);
    game.add_string("record.version", "0.0 (commit 0123456789ab)");
    write_game(file, game);
    EXPECT_EQ(sim("--replay '" + file + "' --quiet"), 0) << err;
    EXPECT_NE(err.find("warning: '" + file +
                       "' was recorded by Kestrova 0.0 (commit 0123456789ab) and is replayed by "
                       "Kestrova " +
                       build_id()),
              std::string::npos)
        << err;
}

TEST_F(SimReplayTest, ARecordThatCannotBePlayedIsRefused) {
    const std::string file = path("g.kestrova");
    save_played_game(file);
    // Each damaged game below is a copy of this one, so each refusal has a single cause.
    const Message sound = read_game(file);
    World saved;
    std::string error;
    ASSERT_TRUE(load_game_file(file, saved, error)) << error;

    Message overflowed = sound;
    // The orders and digests are sound; the flag true alone marks the record as overflowed, and
    // that is enough to refuse it.
    overflowed.add_bytes("record",
                         *pack_record(saved.record.entries(), saved.record.digests(), true, error));
    write_game(file, overflowed);
    EXPECT_EQ(sim("--replay '" + file + "'"), 1);
    EXPECT_NE(err.find("cannot replay '" + file + "': its record overflowed"), std::string::npos)
        << err;

    // The start and its digest are removed together, leaving orders with no state to apply them
    // to.
    Message startless = sound;
    startless.fields.erase("record.start");
    startless.fields.erase("record.start_digest");
    write_game(file, startless);
    EXPECT_EQ(sim("--replay '" + file + "'"), 1);
    EXPECT_NE(err.find("it has no start to play from"), std::string::npos) << err;

    EXPECT_EQ(sim("--replay '" + path("none.kestrova") + "'"), 1);
    EXPECT_NE(err.find("cannot load the saved game"), std::string::npos) << err;
    // These options choose a game or its length, which the record already settles. The file is
    // still the startless one, which alone ends with status 1, so status 2 shows that the options
    // are judged first.
    for (const char* option :
         {"--days 3", "--player 2", "--level easy", "--speed 2", "--seed 4", "--until-end"}) {
        EXPECT_EQ(sim("--replay '" + file + "' " + option), 2) << option;
        EXPECT_NE(err.find("cannot be used with --replay"), std::string::npos) << err;
    }
    // The dump would overwrite the very game being replayed, so the clash of names is refused too.
    EXPECT_EQ(sim("--replay '" + file + "' --dump '" + file + "'"), 2);
}

}  // namespace
}  // namespace kestrova
