/*
 * Checks the record of orders that a world keeps: execute adds an entry with the day, the giver,
 * the command and the refusal, whether the order was obeyed or not. The record can be switched
 * off, stops growing at its capacity, and is emptied by a reset or a load. Computer players act
 * without leaving entries in it. The fixture's give() sends an order through execute and play()
 * moves the clock, and so the day that later entries carry.
 */
#include "world/order_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "simulation/command.h"
#include "simulation/running.h"
#include "support/default_game.h"
#include "support/tiny_world.h"
#include "world/game_archive.h"

namespace kestrova {
namespace {

using testing::DefaultGame;
using testing::TinyWorld;

// Two players, each leading one group with one country, at peace with the
// calm group; the clock runs a day a step.
class OrderRecordTest : public ::testing::Test {
protected:
    OrderRecordTest() {
        tiny.world.groups[TinyWorld::hawk]->player = 1;
        tiny.world.groups[TinyWorld::dove]->player = 2;
        for (Country* c : {&home, &other}) {
            c->set_infantry(50000);
            c->money = 100000;
        }
    }
    CommandResult give(Giver by, Command command) {
        return execute(tiny.world, {by, std::move(command)});
    }
    void play(int days) {
        for (int d = 0; d < days; ++d) clock.step();
    }

    // Declared first because home, other and clock are initialised from it, in this order; the
    // constructor body runs after them.
    TinyWorld tiny;
    Country& home = tiny.add("Home", TinyWorld::hawk, 0, 0);
    Country& other = tiny.add("Other", TinyWorld::dove, 300, 0);
    Running clock{tiny.world.countries, tiny.world.today};
};

TEST_F(OrderRecordTest, KeepsEveryOrderWithItsDayAndGiverAndMarksTheRefusedOnes) {
    Army few;
    few.infantry = 100;
    const Giver one = Giver::player(1), two = Giver::player(2), editor = Giver::editor();
    // Days are expected relative to this one, so play(3) and then play(1) give first + 3 and first
    // + 4.
    const int32_t first = tiny.world.today.day_count;

    ASSERT_TRUE(give(one, Buy{home.id, few}).ok());
    ASSERT_TRUE(give(two, SetSpeed{2, 0}).ok());
    // Player 2 does not lead home's group.
    ASSERT_FALSE(give(two, Buy{home.id, few}).ok());
    play(3);
    ASSERT_TRUE(give(one, SendTroops{home.id, other.id, few}).ok());
    ASSERT_TRUE(give(editor, SetColour{TinyWorld::dove, {1, 2, 3, 255}}).ok());
    ASSERT_FALSE(give(editor, Paint{250, TinyWorld::hawk}).ok());
    play(1);
    // Nobody: refused before anything is looked at.
    ASSERT_FALSE(give(Giver{}, TogglePause{}).ok());

    // Refused orders keep their place among the obeyed ones, and the whole command is compared,
    // not just its kind.
    const std::vector<RecordedOrder> expected{
        {first, {one, Buy{home.id, few}}, Refusal::none},
        {first, {two, SetSpeed{2, 0}}, Refusal::none},
        {first, {two, Buy{home.id, few}}, Refusal::not_leader},
        {first + 3, {one, SendTroops{home.id, other.id, few}}, Refusal::none},
        {first + 3, {editor, SetColour{TinyWorld::dove, {1, 2, 3, 255}}}, Refusal::none},
        {first + 3, {editor, Paint{250, TinyWorld::hawk}}, Refusal::no_such_country},
        {first + 4, {Giver{}, TogglePause{}}, Refusal::no_such_player},
    };
    EXPECT_EQ(tiny.world.record.entries(), expected);
    EXPECT_FALSE(tiny.world.record.overflowed());
    EXPECT_TRUE(tiny.world.record.entries()[2].refused());
    EXPECT_FALSE(tiny.world.record.entries()[0].refused());
}

TEST_F(OrderRecordTest, ASendThatSendsNothingIsRecordedRefused) {
    // Occupies each slot with a move under way, so the new send finds none free.
    for (int k = 0; k < Country::slot_count; ++k) {
        home.target[size_t(k)] = &other;
        home.moving[size_t(k)] = 1;
        home.move_days[size_t(k)] = 5;
    }
    Army few;
    few.infantry = 100;
    const CommandResult result = give(Giver::player(1), SendTroops{home.id, other.id, few});
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(tiny.world.record.entries().size(), 1u);
    // The entry must carry the same reason the giver was told, whichever that is.
    EXPECT_EQ(tiny.world.record.entries()[0].refusal, result.refusal);
}

TEST_F(OrderRecordTest, AWorldThatDoesNotRecordKeepsNothingAndANewGameStartsEmpty) {
    tiny.world.record.recording = false;
    ASSERT_TRUE(give(Giver::player(1), TogglePause{}).ok());
    EXPECT_TRUE(tiny.world.record.entries().empty());

    // Switching the record on does not bring back the order given while it was off: one entry, not
    // two.
    tiny.world.record.recording = true;
    ASSERT_TRUE(give(Giver::player(1), TogglePause{}).ok());
    EXPECT_EQ(tiny.world.record.entries().size(), 1u);
    tiny.world.reset();
    EXPECT_TRUE(tiny.world.record.entries().empty());
    EXPECT_TRUE(tiny.world.record.recording);
}

TEST(OrderRecordBoundTest, AFullRecordKeepsNoMoreAndSaysItIsNotWhole) {
    OrderRecord record;
    const Order pause{Giver::player(1), Pause{}};
    // Entry k gets day k, so the last one kept can be told from the extra one, which has day -1.
    // Filling the record exactly is not an overflow; only the order that finds no room sets the
    // flag.
    for (size_t k = 0; k < OrderRecord::capacity; ++k) record.add(int32_t(k), pause, Refusal::none);
    EXPECT_FALSE(record.overflowed());
    record.add(-1, {Giver::editor(), TogglePause{}}, Refusal::none);
    EXPECT_TRUE(record.overflowed());
    EXPECT_EQ(record.entries().size(), OrderRecord::capacity);
    EXPECT_EQ(record.entries().back().day_count, int32_t(OrderRecord::capacity - 1));
    record.clear();
    EXPECT_FALSE(record.overflowed());
    EXPECT_TRUE(record.entries().empty());
}

TEST(OrderRecordLoadTest, ALoadedGamesRecordBeginsAtItsLoad) {
    DefaultGame saved, playing;
    std::string error;
    const auto bytes = save_game_bytes(saved.world, error);
    ASSERT_TRUE(bytes) << error;
    // Puts an entry in the playing world's record, so that finding it empty afterwards is the work
    // of the load.
    ASSERT_TRUE(execute(playing.world, {Giver::editor(), SetLevel{0}}).ok());
    ASSERT_EQ(playing.world.record.entries().size(), 1u);
    ASSERT_TRUE(load_game_bytes(*bytes, playing.world, error)) << error;
    EXPECT_TRUE(playing.world.record.entries().empty());
    EXPECT_TRUE(playing.world.record.recording);
}

// The computer players act inside the rules, not through orders.
TEST(OrderRecordComputerTest, AComputerLedYearRecordsNothing) {
    DefaultGame game;
    int sends = 0;
    game.world.today.on_history = [&sends](std::string_view line) {
        sends += line.find("sending troops") != std::string_view::npos;
    };
    game.play(365);
    // An empty record proves something only if the computer players did send troops during the
    // year.
    ASSERT_GT(sends, 0);
    EXPECT_TRUE(game.world.record.entries().empty());
    // An editor's order does leave an entry, which shows that the record was not empty merely for
    // being switched off.
    ASSERT_TRUE(execute(game.world, {Giver::editor(), SetLevel{0}}).ok());
    ASSERT_EQ(game.world.record.entries().size(), 1u);
    EXPECT_EQ(game.world.record.entries()[0].day_count, game.world.today.day_count);
}

}  // namespace
}  // namespace kestrova
