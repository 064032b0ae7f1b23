/*
 * Drives a country's battle code and checks its verdicts, its losses and what follows from them.
 * Tests set the defender's stock, put a force on its soil with invade() or attacking(), then call
 * battle() for a single phase, or day_passed() to have the verdict carried out as well. battle()
 * answers 0 when the defender falls, 1 when the attackers are beaten and 255 while the fight goes
 * on. A second, table-driven fixture runs one kind of force at a time through the twelve phases
 * and compares the losses of the opposite side with written figures.
 */
#include <gtest/gtest.h>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

class BattleTest : public ::testing::Test {
protected:
    BattleTest()
        : land(tiny.add("Land", TinyWorld::dove, 100, 100, 10000000)),
          raider(tiny.add("Raider", TinyWorld::hawk)),
          spare(tiny.add("Spare", TinyWorld::dove)) {
        // A group led by a player changes the loss formula: the level is added to the 3 of a
        // defending country, as the even-strength test shows. Tests that want the computer's
        // figure set player back to 0.
        for (uint8_t g = 0; g <= 2; ++g) tiny.world.groups[g]->player = 1;
    }
    // Puts an enemy force on the soil as its arrival would.
    void invade(int32_t infantry, int32_t tank = 0, int32_t nuke = 0) {
        // The raider owns the force just long enough for attacking() to be called, then its stock
        // is emptied, so troops found in it later came back from the battle. The log is cleared
        // last, so that anything written on arrival cannot satisfy a history check.
        raider.infantry = infantry;
        raider.tank = tank;
        raider.nuke = nuke;
        raider.target[0] = &land;
        raider.attacking(&land, Army{infantry, tank, 0, 0, 0, nuke});
        raider.infantry = raider.tank = raider.nuke = 0;
        tiny.clear_history();
    }
    TinyWorld tiny;
    Country& land;
    Country& raider;
    Country& spare;
};

TEST_F(BattleTest, ADefenderWithNothingFallsWithoutABattleLine) {
    // One infantry counts as nothing. The invader has nothing either, so the answer 0 shows that
    // the defender is looked at first; the log must still hold just its marker text.
    land.infantry = 1;
    invade(0);
    EXPECT_EQ(land.battle(), 0);
    EXPECT_EQ(tiny.world.today.history, "stop_it");
}

TEST_F(BattleTest, AnAttackerWithNothingIsRepelled) {
    land.infantry = 100;
    invade(1);
    EXPECT_EQ(land.battle(), 1);
}

TEST_F(BattleTest, SurrenderAtFiveToOne) {
    land.infantry = 100;
    invade(600);
    EXPECT_EQ(land.battle(), 0);
    EXPECT_TRUE(tiny.history_has("Land surrenders!"));
}

TEST_F(BattleTest, TooWeakAttackersAreCaptured) {
    land.infantry = 600;
    invade(100);
    EXPECT_EQ(land.battle(), 1);
    EXPECT_TRUE(tiny.history_has("Raider too weak to fight Land. Troops captured"));
}

TEST_F(BattleTest, AnUprisingIsNeverTooWeak) {
    land.set_group(TinyWorld::hawk);
    land.infantry = 600;
    // A country listed as its own attacker is an uprising. The odds are the same 100 against 600
    // that end in capture in the test above, yet here the fight goes on.
    land.attacking(&land, Army{100, 0, 0, 0, 0, 0});
    EXPECT_EQ(land.battle(), 255);
}

TEST_F(BattleTest, NukesAloneAreCapturedBeforeTheyStrike) {
    land.infantry = 600;
    invade(0, 0, 14);
    const uint64_t before = land.population;
    EXPECT_EQ(land.battle(), 1);
    EXPECT_EQ(land.population, before);
}

TEST_F(BattleTest, LossesOfPhaseThree) {
    // P_att 250 against P_def 100: R 2, a 2, d 0.5.
    land.infantry = 100;
    invade(250);
    land.battle_turn = 2;
    EXPECT_EQ(land.battle(), 255);
    EXPECT_EQ(land.battle_turn, 3);
    // Enemy infantry hits infantry for 1500 G, G = 2 x 1.25 + 0.2 = 2.7.
    EXPECT_EQ(land.infantry, 0);
    // Defending infantry hits enemy infantry (odd phase) for 1500 H,
    // H = 0.5 x (1 + 50 / 200) + 0.2 = 0.825, since the attackers' tech is 50.
    EXPECT_EQ(land.ennemy_infantry, 0);
    EXPECT_DOUBLE_EQ(land.industry, 100 - 1.25 * 0.05 * 2.7);
    EXPECT_EQ(land.civ_killed, int(2.7 * 1.25 * 500));
}

TEST_F(BattleTest, EvenStrengthMeansThreeToDefendAndFiveOnEasy) {
    // R = 0: G = 0.2 whatever the tech level; H = 3 x fx + 0.2 for a computer's
    // country, with the level added to 3 for a player's.
    tiny.world.groups[TinyWorld::dove]->player = 0;
    // Land's tech of 100 must leave both results alone. R is 99000 / 100000 cut to 0, which
    // removes the tech term from G, and H goes by the attackers' tech of 50, hence the factor
    // 1.25.
    land.set_tech_level(100);
    land.infantry = 100000;
    invade(99000);
    land.battle_turn = 2;  // phase 3: infantry against infantry
    land.battle();
    EXPECT_EQ(land.infantry, 100000 - 300);
    EXPECT_EQ(land.ennemy_infantry, 99000 - int(1500 * (3 * 1.25 + 0.2)));

    // Stocks and phase are put back so that the second run differs in leader and level alone: 3 +
    // 2 = 5, and the enemy's loss grows from 5925 to 9675.
    land.infantry = 100000;
    land.ennemy_infantry = 99000;
    tiny.world.groups[TinyWorld::dove]->player = 1;
    tiny.world.today.level = 2;
    land.battle_turn = 2;
    land.battle();
    EXPECT_EQ(land.ennemy_infantry, 99000 - int(1500 * (5 * 1.25 + 0.2)));
}

TEST_F(BattleTest, TwelvePhasesThenAgainFromOne) {
    land.infantry = 1000000;
    land.tank = 10000;
    invade(900000, 9000);
    std::vector<int> phases;
    for (int d = 0; d < 13; ++d) {
        land.battle();
        phases.push_back(land.battle_turn);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    // The thirteenth phase left battle_turn at 1. A new arrival starts the count again, so the
    // next phase is 1; otherwise it would be 2.
    raider.attacking(&land, Army{10, 0, 0, 0, 0, 0});
    land.battle();
    EXPECT_EQ(land.battle_turn, 1);
}

TEST_F(BattleTest, NuclearStrikesTenAtATime) {
    land.infantry = 100000;
    invade(99000, 0, 14);
    const uint64_t before = land.population;
    land.battle();
    EXPECT_EQ(land.ennemy_nuke, 4);
    // 10 x 50000 by the nukes, and 0.2 x 1.25 x 500 by the day's fighting.
    EXPECT_EQ(land.population, before - 500000 - 125);
    EXPECT_DOUBLE_EQ(land.industry, 100 - 0.05 * 1.25 * 0.2 - 15);
}

TEST_F(BattleTest, ASmallPopulationIsWipedOutByANuke) {
    // One nuke kills 50000, more than live here. The count is unsigned, so the strike has to stop
    // at 0 rather than wrap to a huge number.
    land.population = 30000;
    land.infantry = 100000;
    invade(99000, 0, 1);
    land.battle();
    EXPECT_EQ(land.population, 0u);
}

TEST_F(BattleTest, ConquestHandsTheCountryAndItsSpoilsToTheAttacker) {
    land.infantry = 100;
    invade(600, 5, 3);
    // day_passed() runs the battle and carries out its verdict. Land surrenders without losses, so
    // the stocks are plain sums: 100 + 600 = 700 infantry, 5 tanks, and 3 nukes that did not
    // strike.
    land.day_passed();
    EXPECT_EQ(land.group, TinyWorld::hawk);
    EXPECT_EQ(land.occupied, 1);
    EXPECT_EQ(land.war, 0);
    EXPECT_EQ(land.unrest_delay, 300);
    EXPECT_EQ(land.defeat, 1);
    EXPECT_EQ(raider.victory, 1);
    EXPECT_EQ(land.infantry, 700);
    EXPECT_EQ(land.tank, 5);
    EXPECT_EQ(land.nuke, 3);
    EXPECT_EQ(land.ennemy_infantry, 0);
    EXPECT_EQ(land.ennemy_nuke, 0);
    EXPECT_EQ(raider.target[0], nullptr);
    EXPECT_EQ(land.attacker[0], nullptr);
    EXPECT_TRUE(tiny.history_has("Land conquered by Raider"));
    ASSERT_EQ(tiny.services.count_posts(four_cc("mprc")), 1);
    const auto zone = tiny.services.posts.back().second.find<Rect>("zone");
    ASSERT_TRUE(zone);
    EXPECT_EQ(*zone, land.zone);
}

TEST_F(BattleTest, AFallenCountryCallsItsOwnAttacksHome) {
    Country& victim = tiny.add("Victim", TinyWorld::hawk);
    victim.war = 1;
    victim.ennemy_infantry = 1000;
    victim.attacker[0] = &land;
    land.target[1] = &victim;
    land.infantry = 100;
    invade(600);
    land.day_passed();
    EXPECT_EQ(victim.war, 0);
    // 700 is the garrison of 100 with the conquerors' 600. A retreat brings home nine tenths of
    // the 1000 abroad, which adds 900.
    EXPECT_EQ(land.infantry, 700 + 900);
    EXPECT_EQ(land.target[1], nullptr);
}

TEST_F(BattleTest, RepelledAttackersAreCapturedAndCounted) {
    land.infantry = 600;
    invade(100, 0, 2);
    land.day_passed();
    EXPECT_EQ(land.group, TinyWorld::dove);
    EXPECT_EQ(land.victory, 1);
    EXPECT_EQ(raider.defeat, 1);
    EXPECT_EQ(raider.target[0], nullptr);
    EXPECT_EQ(land.infantry, 700);
    EXPECT_EQ(land.nuke, 2);
    EXPECT_EQ(land.ennemy_nuke, 0);
    EXPECT_EQ(land.war, 0);
    EXPECT_DOUBLE_EQ(land.ennemy_tech_level, 0);
}

TEST_F(BattleTest, LiberationByTheResistance) {
    land.set_group(TinyWorld::hawk);
    land.occupied = 1;
    land.infantry = 100;
    land.resistance = 5;
    land.attacking(&land, Army{600, 0, 0, 0, 0, 0});
    land.day_passed();
    EXPECT_EQ(land.group, TinyWorld::dove);
    EXPECT_EQ(land.occupied, 0);
    EXPECT_EQ(land.resistance, 0);
    EXPECT_EQ(land.victory, 2);  // the country and its resistance
    EXPECT_TRUE(tiny.history_has("Land liberated by local resistance!"));
}

// Which kind each phase hits, and by how much. One side fights with a single
// kind; the other side holds every kind, so that any of its fields can be hit.
// The fighting side is three times stronger or more, so its factor is
// 3 + 0.2 = 3.2 (no tech on either side) and every loss is its multiple of
// 3.2, truncated: 1500 -> 4800, 100 -> 320, 80 -> 256, 10 -> 32, 8 -> 25,
// 5 -> 16, 2 -> 6, 1 -> 3, 0.5 -> 1.
enum Field : int { marine, infantry, airforce, missile, dca, tank, nuke, field_count };
const char* const field_names[] = {"marine", "infantry", "airforce", "missile",
                                   "dca",    "tank",     "nuke"};
using Losses = std::array<int64_t, field_count>;

struct PhaseCase {
    // Compared as text when the test fills the fighting side, and used in the test's name. A
    // misspelt kind would leave that side empty.
    const char* kind;
    bool attacker_fights;  // the attacking side's kind against the defender's fields
    std::array<Losses, 12> by_phase;
};

void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.kind << (c.attacker_fights ? " attacking" : " defending");
}

// A loss table of one field per phase pattern.
Losses hit(Field f, int64_t n, Field g = field_count, int64_t m = 0) {
    // Fields not named stay 0, which the test reads as "loses nothing". field_count as the second
    // field means that there is no second one.
    Losses l{};
    l[size_t(f)] = n;
    if (g != field_count) l[size_t(g)] = m;
    return l;
}
std::array<Losses, 12> every_other(const Losses& odd, const Losses& even) {
    std::array<Losses, 12> t{};
    for (int p = 0; p < 12; ++p) t[size_t(p)] = p % 2 == 0 ? odd : even;
    return t;
}
std::array<Losses, 12> every_third(const Losses& one, const Losses& two, const Losses& three) {
    std::array<Losses, 12> t{};
    for (int p = 0; p < 12; ++p) t[size_t(p)] = p % 3 == 0 ? one : p % 3 == 1 ? two : three;
    return t;
}
std::array<Losses, 12> every_sixth(const std::array<Losses, 6>& six) {
    std::array<Losses, 12> t{};
    for (int p = 0; p < 12; ++p) t[size_t(p)] = six[size_t(p % 6)];
    return t;
}

class BattlePhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(BattlePhaseTest, HitsItsKindsByItsAmounts) {
    const PhaseCase& c = GetParam();
    for (int phase = 1; phase <= 12; ++phase) {
        TinyWorld tiny;
        Country& land = tiny.add("Land", TinyWorld::dove, 100, 100, 10000000);
        land.tech_level = 0;
        land.ennemy_tech_level = 0;
        land.war = 1;
        land.attacker[0] = &land;  // an uprising: never "too weak to fight"
        land.battle_turn = uint8_t(phase - 1);
        const std::string kind = c.kind;
        // Power 225 666 (defending) or 184 000 (attacking) on the side that
        // holds everything; 700 000 for a lone attacking kind (three times
        // more), about 200 000 for a lone defending one (stronger: factor 3).
        if (c.attacker_fights) {
            // Each stock is larger than the biggest hit aimed at it, such as 256 on 300 dca or 16
            // on 20 marines, since a loss stops at what is there. The lone attackers come to
            // 700000 / 225666 = 3.1, enough for the factor 3 and below the five to one that brings
            // surrender.
            land.marine = 20, land.infantry = 100000, land.airforce = 100, land.missile = 100;
            land.dca = 300, land.tank = 1000, land.nuke = 10;
            if (kind == "infantry") land.ennemy_infantry = 700000;
            if (kind == "marine") land.ennemy_marine = 2000;
            if (kind == "tank") land.ennemy_tank = 17500;
            if (kind == "airforce") land.ennemy_airforce = 5834;
            if (kind == "missile") land.ennemy_missile = 2800;
        } else {
            // The total follows from the strength of one unit of each kind: 20 x 350 + 100000 +
            // 100 x 120 + 100 x 250 + 1000 x 40 = 184000.
            land.ennemy_marine = 20, land.ennemy_infantry = 100000, land.ennemy_airforce = 100;
            land.ennemy_missile = 100, land.ennemy_tank = 1000;
            if (kind == "infantry") land.infantry = 200000;
            if (kind == "marine") land.marine = 600;
            if (kind == "tank") land.tank = 5000;
            if (kind == "airforce") land.airforce = 1700;
            if (kind == "missile") land.missile = 1200;
            if (kind == "dca") land.dca = 1200;
        }
        const auto fields = [&]() -> Losses {
            if (c.attacker_fights)
                return {land.marine, land.infantry, land.airforce, land.missile,
                        land.dca,    land.tank,     land.nuke};
            return {land.ennemy_marine,
                    land.ennemy_infantry,
                    land.ennemy_airforce,
                    land.ennemy_missile,
                    0,
                    land.ennemy_tank,
                    land.ennemy_nuke};
        };
        const Losses before = fields();
        ASSERT_EQ(land.battle(), 255) << "phase " << phase;
        const Losses after = fields();
        // The side that holds everything fires its own missiles too: ten spent.
        Losses expected = c.by_phase[size_t(phase - 1)];
        expected[missile] += 10;
        for (int f = 0; f < field_count; ++f)
            EXPECT_EQ(before[size_t(f)] - after[size_t(f)], expected[size_t(f)])
                << "phase " << phase << ", " << field_names[f];
    }
}

// For example, the attacking airforce takes its third pattern in phases 3 and 9: 2 x 3.2 gives 6
// missiles and 1 x 3.2 gives 3 nukes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BattlePhaseTest,
    ::testing::Values(
        PhaseCase{"airforce", true,
                  every_sixth({hit(airforce, 6), hit(dca, 25), hit(missile, 6, nuke, 3),
                               hit(infantry, 4800), hit(marine, 1), hit(tank, 32)})},
        PhaseCase{"infantry", true, every_third(hit(dca, 25), hit(tank, 32), hit(infantry, 4800))},
        PhaseCase{"marine", true, every_other(hit(marine, 1), hit(airforce, 6))},
        PhaseCase{"missile", true, every_third(hit(marine, 16), hit(tank, 320), hit(dca, 256))},
        PhaseCase{"tank", true, every_third(hit(airforce, 6), hit(tank, 32), hit(infantry, 4800))},
        // The defending side's fields are the enemy's; the column "dca" has
        // no enemy counterpart and stays 0; enemy nukes are not on the soil.
        PhaseCase{"dca", false, every_other(hit(airforce, 6), hit(missile, 6))},
        PhaseCase{"airforce", false,
                  every_sixth({hit(airforce, 6), hit(missile, 6), hit(infantry, 4800),
                               hit(airforce, 6), hit(marine, 1), hit(tank, 32)})},
        PhaseCase{"infantry", false, every_other(hit(infantry, 4800), hit(tank, 32))},
        PhaseCase{"marine", false, every_other(hit(marine, 1), hit(airforce, 6))},
        PhaseCase{"missile", false, every_other(hit(tank, 320), hit(marine, 16))},
        PhaseCase{"tank", false,
                  every_third(hit(airforce, 6), hit(tank, 32), hit(infantry, 4800))}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) {
        return std::string(info.param.kind) +
               (info.param.attacker_fights ? "Attacking" : "Defending");
    });

}  // namespace
}  // namespace kestrova
