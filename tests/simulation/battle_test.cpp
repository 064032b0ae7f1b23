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
        for (uint8_t g = 0; g <= 2; ++g) tiny.world.groups[g]->player = 1;
    }
    // Puts an enemy force on the soil as its arrival would.
    void invade(int32_t infantry, int32_t tank = 0, int32_t nuke = 0) {
        raider.infantry = infantry;
        raider.tank = tank;
        raider.nuke = nuke;
        raider.target[0] = &land;
        raider.attacking(&land, infantry, tank, 0, 0, 0, nuke);
        raider.infantry = raider.tank = raider.nuke = 0;
        tiny.clear_history();
    }
    TinyWorld tiny;
    Country& land;
    Country& raider;
    Country& spare;
};

TEST_F(BattleTest, ADefenderWithNothingFallsWithoutABattleLine) {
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
    land.attacking(&land, 100, 0, 0, 0, 0, 0);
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
    land.set_tech_level(100);
    land.infantry = 100000;
    invade(99000);
    land.battle_turn = 2;  // phase 3: infantry against infantry
    land.battle();
    EXPECT_EQ(land.infantry, 100000 - 300);
    EXPECT_EQ(land.ennemy_infantry, 99000 - int(1500 * (3 * 1.25 + 0.2)));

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
    raider.attacking(&land, 10, 0, 0, 0, 0, 0);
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
    land.population = 30000;
    land.infantry = 100000;
    invade(99000, 0, 1);
    land.battle();
    EXPECT_EQ(land.population, 0u);
}

TEST_F(BattleTest, ConquestHandsTheCountryAndItsSpoilsToTheAttacker) {
    land.infantry = 100;
    invade(600, 5, 3);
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
    land.attacking(&land, 600, 0, 0, 0, 0, 0);
    land.day_passed();
    EXPECT_EQ(land.group, TinyWorld::dove);
    EXPECT_EQ(land.occupied, 0);
    EXPECT_EQ(land.resistance, 0);
    EXPECT_EQ(land.victory, 2);  // the country and its resistance
    EXPECT_TRUE(tiny.history_has("Land liberated by local resistance!"));
}

}  // namespace
}  // namespace kestrova
