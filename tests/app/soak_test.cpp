/*
 * Checks the soak from two sides. The built program is run through a shell to see that it refuses
 * a bad game number, and SoakChecker is called directly on a tiny world. The direct tests first
 * get an empty string, meaning no fault, then break something behind the checker's back and look
 * at the message. The checker is told of history entries apart from the log, so it can compare the
 * two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "app/soak.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// The soak reads game numbers as the game and the runner do: 0 and text are
// refused before anything is played.
TEST(SoakTest, RefusesWhatIsNoGameNumber) {
    // 4294967296 is one more than the largest 32-bit unsigned number; a reader that cut it to 32
    // bits would see 0.
    for (const char* seed : {"0", "seven", "4294967296"}) {
        SCOPED_TRACE(seed);
        const std::string command =
            std::string("'") + KESTROVA_SOAK + "' --years 1 --seed '" + seed + "' 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string said;
        // The output is read to its end before pclose: closing the pipe earlier could kill the
        // program with SIGPIPE and spoil the status checked below.
        char buffer[512];
        while (const size_t n = fread(buffer, 1, sizeof buffer, out)) said.append(buffer, n);
        const int status = pclose(out);
        // pclose returns a wait status, so WEXITSTATUS means something only once WIFEXITED holds.
        // Asking for exactly 2 also tells a refusal from the shell's 127 for a program it cannot
        // find.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_NE(said.find("game number"), std::string::npos) << said;
    }
}

// The computer player's mirror of the infantry must hold every write of the
// day; one that bypassed it is a fault the soak names.
TEST(SoakTest, AnInfantryWriteThatMissedTheMirrorIsAFault) {
    TinyWorld tiny;
    Country& c = tiny.add("Left", TinyWorld::hawk);
    tiny.add("Right", TinyWorld::dove);
    SoakChecker soak(tiny.world);
    tiny.world.today.next();
    c.day_passed();
    EXPECT_EQ(soak.check_world(), "");
    // A write through the accessor keeps field and mirror in step, even after the day has passed.
    c.add_infantry(300);
    EXPECT_EQ(soak.check_world(), "");
    c.infantry += 1;  // behind the accessors' back
    const std::string fault = soak.check_world();
    EXPECT_NE(fault.find("country 2 (Left): infantry"), std::string::npos) << fault;
    EXPECT_NE(fault.find("mirror"), std::string::npos) << fault;
}

// A field broken behind the accessors' back: the soak names the country,
// the field and the value.
struct BrokenField {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The second country only serves to form a pointer past the countries in use.
    std::function<void(Country&, Country& other)> edit;
    std::string fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BrokenField's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BrokenField& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFieldTest : public ::testing::TestWithParam<BrokenField> {};

TEST_P(BrokenFieldTest, IsNamedByTheSoak) {
    TinyWorld tiny;
    Country& c = tiny.add("Left", TinyWorld::hawk);
    Country& other = tiny.add("Right", TinyWorld::dove);
    SoakChecker soak(tiny.world);
    // The untouched world must pass first, so that a fault found after the edit comes from the
    // edit.
    ASSERT_EQ(soak.check_world(), "");
    GetParam().edit(c, other);
    EXPECT_EQ(soak.check_world(), "country 2 (Left): " + GetParam().fault);
}

// NaN has its own case because every ordered comparison with it is false: a check written as tax <
// 1 || tax > 100 would let it through. The array cases use various indexes, such as moving[1] and
// fighting[11], so the message must carry the right one. Population is unsigned, so 0 - 5 gives
// 2^64 - 5 = 18446744073709551611, which no test for a negative value could catch.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenFieldTest,
    ::testing::Values(
        BrokenField{"MoraleBelow25", [](Country& c, Country&) { c.moral = 24.5; },
                    "moral 24.5 is outside 25..100"},
        BrokenField{"TaxNaN",
                    [](Country& c, Country&) { c.tax = std::numeric_limits<double>::quiet_NaN(); },
                    "tax nan is outside 1..100"},
        BrokenField{"BirthRateBelowOne", [](Country& c, Country&) { c.birth_rate = 0.5; },
                    "birth_rate 0.5 is outside 1..inf"},
        BrokenField{"TechAbove100", [](Country& c, Country&) { c.tech_level = 101; },
                    "tech_level 101 is outside 5..100"},
        BrokenField{"ResistanceNegative", [](Country& c, Country&) { c.resistance = -1; },
                    "resistance -1 is outside 0..100"},
        BrokenField{"WarTwo", [](Country& c, Country&) { c.war = 2; }, "war is 2"},
        BrokenField{"OccupiedMinusOne", [](Country& c, Country&) { c.occupied = -1; },
                    "occupied is -1"},
        BrokenField{"BattleTurn13", [](Country& c, Country&) { c.battle_turn = 13; },
                    "battle_turn is 13"},
        BrokenField{"LastMonth13", [](Country& c, Country&) { c.last_month = 13; },
                    "last_month is 13"},
        BrokenField{"RainfallZero", [](Country& c, Country&) { c.rainfall = 0; }, "rainfall is 0"},
        BrokenField{"VictoryNegative", [](Country& c, Country&) { c.victory = -3; },
                    "victory is negative: -3"},
        BrokenField{"EnemyTanksNegative", [](Country& c, Country&) { c.ennemy_tank = -7; },
                    "ennemy_tank is negative: -7"},
        BrokenField{"PowerNegative", [](Country& c, Country&) { c.power = -1; },
                    "power is negative: -1"},
        BrokenField{"MoneyZero", [](Country& c, Country&) { c.money = 0; },
                    "money is 0, which the treasury never stores"},
        BrokenField{"GroupNotInUse", [](Country& c, Country&) { c.origin_group = 5; },
                    "origin_group 5 is not a group in use"},
        BrokenField{"MovingTwo", [](Country& c, Country&) { c.moving[1] = 2; }, "moving[1] is 2"},
        BrokenField{"MoveDaysNegative", [](Country& c, Country&) { c.move_days[3] = -1; },
                    "move_days[3] is -1"},
        BrokenField{"FightingTwo", [](Country& c, Country&) { c.fighting[11] = 2; },
                    "fighting[11] is 2"},
        BrokenField{"SentNegative", [](Country& c, Country&) { c.sent[2][4] = -9; },
                    "slot 2 sends -9 troops"},
        BrokenField{"TargetOutsideTheTable",
                    [](Country& c, Country& other) { c.target[1] = &other + 1; },
                    "target[1] is not a country of the table"},
        BrokenField{"AttackerOutsideTheTable",
                    [](Country& c, Country& other) { c.attacker[3] = &other + 1; },
                    "attacker[3] is not a country of the table"},
        BrokenField{"PopulationWrapped",
                    [](Country& c, Country&) { c.population = uint64_t(0) - 5; },
                    "population 18446744073709551611 has wrapped below zero"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every entry written must reach the game's log, in its order; one lost or
// out of place is a fault the soak names.
TEST(SoakTest, AnEntryThatMissedTheLogIsAFault) {
    TinyWorld tiny;
    day& today = tiny.world.today;
    SoakChecker soak(tiny.world);
    Event e;
    e.kind = EventKind::attack;
    soak.entry_written("A attacking B");
    today.add_event(e, "A attacking B");
    // An event without text has no written entry to match and must not be taken for one out of
    // place.
    today.add_event(e, "");
    EXPECT_EQ(soak.check_recorded(today.chronicle), "");
    soak.entry_written("B attacking A");
    // Reporting the lost entry also uses it up: the next check sets "A attacking C" against "C
    // attacking A", not against "B attacking A".
    EXPECT_EQ(soak.check_recorded(today.chronicle),
              "the history entry \"B attacking A\" never reached the game's log");
    soak.entry_written("C attacking A");
    today.add_event(e, "A attacking C");
    EXPECT_EQ(soak.check_recorded(today.chronicle),
              "the game's log holds \"A attacking C\" where \"C attacking A\" was written");
}

}  // namespace
}  // namespace kestrova
