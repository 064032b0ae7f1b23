/*
 * Tests the journey of troops between countries. send_troops takes units out of the home army and
 * fills one of four slots (target, moving, move_days, sent), and day_passed counts the journey
 * down until the wave arrives. On arrival a wave joins a country of its own group, or adds to the
 * ennemy_ figures and the attacker list of a foreign one. Some tests call attacking or Retreat
 * directly, or write the slots by hand, to start from the middle of that path.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(FindDistanceTest, ThirtyFiveKilometresAPixel) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::calm, 0, 0);
    Country& b = tiny.add("B", TinyWorld::calm, 1000, 0);
    // The fractions are cut off before the distance is taken: 3 and 4 give 5 pixels, or 175,
    // whereas 3.9 and 4.9 would give about 6.26 pixels, or 219.
    Country& c = tiny.add("C", TinyWorld::calm, 3.9f, 4.9f);
    EXPECT_EQ(Country::FindDistance(&a, &b), 35000);
    EXPECT_EQ(Country::FindDistance(&a, &a), 0);
    EXPECT_EQ(Country::FindDistance(&a, &c), 35 * 5);  // dx 3, dy 4 after truncation
    EXPECT_EQ(Country::FindDistance(nullptr, &b), 100);
    EXPECT_EQ(Country::FindDistance(&a, nullptr), 100);
}

class MovementTest : public ::testing::Test {
protected:
    // Home and ally share a position, so a journey between them has no distance. Enemy is 1000
    // pixels away and far 500. The tests count on home's 3000 infantry, 10 tanks and technology of
    // 100.
    MovementTest()
        : home(tiny.add("Home", TinyWorld::hawk, 0, 0)),
          ally(tiny.add("Ally", TinyWorld::hawk, 0, 0)),
          enemy(tiny.add("Enemy", TinyWorld::dove, 1000, 0)),
          far(tiny.add("Far", TinyWorld::dove, 500, 0)) {
        tiny.world.groups[TinyWorld::hawk]->player = 1;  // no computer moves of its own
        home.set_tech_level(100);
        home.infantry = 3000;
        home.tank = 10;
    }
    // Declared before the references, because the constructor binds them to what tiny.add returns.
    TinyWorld tiny;
    Country& home;
    Country& ally;
    Country& enemy;
    Country& far;
};

TEST_F(MovementTest, TravelTimeGrowsWithDistanceAndShrinksWithTechnology) {
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0});
    // 1000 pixels are 35000 km. The figures here fit whole thousands of kilometres times 100 /
    // technology, plus 2 days: 35 * 1 + 2 = 37.
    EXPECT_EQ(home.move_days[0], 37);
    home.set_tech_level(5);
    home.send_troops(&far, Army{100, 0, 0, 0, 0, 0});
    // 500 pixels are 17500 km, of which 17 whole thousands count, and technology 5 makes each take
    // 20 times as long: 342 days.
    EXPECT_EQ(home.move_days[1], 17 * 20 + 2);
}

TEST_F(MovementTest, TheDcaStaysHome) {
    home.dca = 9;
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0, 9});
    // A slot holds six kinds of unit only. The seventh figure of the Army, the dca, is dropped and
    // not taken from home.
    EXPECT_EQ(home.sent[0], (std::array<int32_t, 6>{100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(home.dca, 9);
    EXPECT_EQ(home.infantry, 2900);
}

TEST_F(MovementTest, SendingTakesNoMoreThanTheArmyHolds) {
    home.send_troops(&enemy, Army{5000, -4, 0, 0, 0, 7});
    // Each kind is held between zero and what home owns: 5000 becomes 3000, -4 becomes 0, and 7
    // nukes become 0 as there are none. Without the lower bound the tanks at home would grow.
    EXPECT_EQ(home.sent[0], (std::array<int32_t, 6>{3000, 0, 0, 0, 0, 0}));
    EXPECT_EQ(home.infantry, 0);
    EXPECT_EQ(home.tank, 10);
    EXPECT_TRUE(tiny.history_has("Home sending troops to Enemy"));
}

TEST_F(MovementTest, ASecondSendWhileUnderWayLeavesTheArmy) {
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0});
    // Cleared so that the check at the end can only be met by the second call, which writes its
    // line although it sends nothing.
    tiny.clear_history();
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0});
    EXPECT_EQ(home.infantry, 2900);
    EXPECT_EQ(home.target[1], nullptr);
    EXPECT_TRUE(tiny.history_has("Home sending troops to Enemy"));
}

TEST_F(MovementTest, TakesTheFirstFreeSlotOrNone) {
    // Slots are filled by hand, which takes nothing from the army, so the 2900 below comes from
    // the one real send.
    home.target[0] = &far;
    home.target[1] = &ally;
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0});
    EXPECT_EQ(home.target[2], &enemy);
    EXPECT_EQ(home.infantry, 2900);
    home.target[3] = &far;
    Country& fifth = tiny.add("Fifth", TinyWorld::dove);
    // All four slots are taken now: no troops leave, yet the history line is still written.
    home.send_troops(&fifth, Army{100, 0, 0, 0, 0, 0});
    EXPECT_EQ(home.infantry, 2900);
    EXPECT_TRUE(tiny.history_has("Home sending troops to Fifth"));
}

TEST_F(MovementTest, AnEngagedSlotIsRefilled) {
    home.target[2] = &enemy;  // arrived and fighting there
    // A target with moving at 0 marks an engaged slot. Unlike a wave still under way, it accepts a
    // new send to the same country, and no second slot is opened.
    home.moving[2] = 0;
    home.send_troops(&enemy, Army{100, 0, 0, 0, 0, 0});
    EXPECT_EQ(home.moving[2], 1);
    EXPECT_EQ(home.target[0], nullptr);
    EXPECT_EQ(home.sent[2][0], 100);
}

TEST_F(MovementTest, AWaveIsDeliveredTravelTimeLessOneDaysLater) {
    Country& near_enemy = tiny.add("Near", TinyWorld::dove, 0, 0);
    home.send_troops(&near_enemy, Army{1000, 0, 0, 0, 0, 0});
    // No distance leaves only the fixed 2 days, so the wave arrives on the first day_passed.
    EXPECT_EQ(home.move_days[0], 2);
    home.day_passed();
    EXPECT_EQ(home.moving[0], 0);
    EXPECT_EQ(near_enemy.war, 1);
    EXPECT_EQ(near_enemy.ennemy_infantry, 1000);
    EXPECT_EQ(near_enemy.attacker[0], &home);
    EXPECT_EQ(near_enemy.attacker_group, TinyWorld::hawk);
    EXPECT_DOUBLE_EQ(near_enemy.ennemy_tech_level, 100);
    EXPECT_EQ(home.target[0], &near_enemy);  // engaged until the battle ends
    EXPECT_TRUE(tiny.history_has("Home attacking Near"));
}

TEST_F(MovementTest, ALongerJourneyCountsDown) {
    home.send_troops(&enemy, Army{1000, 0, 0, 0, 0, 0});
    // With move_days at 37, the wave arrives on the 36th day: 35 calls must not start the war and
    // the next one must.
    for (int d = 0; d < 35; ++d) home.day_passed();
    EXPECT_EQ(enemy.war, 0);
    home.day_passed();
    EXPECT_EQ(enemy.war, 1);
}

TEST_F(MovementTest, AWaveToTheOwnGroupJoinsTheArmyAndFreesTheSlot) {
    ally.infantry = 5;
    home.send_troops(&ally, Army{1000, 10, 0, 0, 0, 0});
    home.day_passed();
    EXPECT_EQ(ally.infantry, 1005);
    EXPECT_EQ(ally.tank, 10);
    EXPECT_EQ(ally.war, 0);
    // Nothing is left to fight for, so the slot is freed at once, whereas an attack keeps it until
    // the war is over.
    EXPECT_EQ(home.target[0], nullptr);
    EXPECT_TRUE(tiny.history_has("Home troops reached Ally"));
}

TEST_F(MovementTest, AWaveFindingAnotherPartyGoesHome) {
    Country& third = tiny.add("Third", TinyWorld::calm, 0, 0);
    Country& target = tiny.add("Target", TinyWorld::dove, 0, 0);
    target.attacker[0] = &third;
    target.war = 1;
    // Called directly, so the 500 infantry and 2 tanks never left home. Sending them back
    // therefore lifts it above its starting figures, to 3500 and 12.
    home.attacking(&target, Army{500, 2, 0, 0, 0, 0});
    EXPECT_EQ(home.infantry, 3500);
    EXPECT_EQ(home.tank, 12);
    EXPECT_EQ(target.ennemy_infantry, 0);
    EXPECT_TRUE(
        tiny.history_has("Home could not attack Target. Other troops are present. Back home."));
    // A wave of the group already fighting there joins in.
    third.set_group(TinyWorld::hawk);
    // Third now belongs to hawk as well, so the same call joins the battle and takes the next free
    // place in the list.
    home.attacking(&target, Army{500, 0, 0, 0, 0, 0});
    EXPECT_EQ(target.ennemy_infantry, 500);
    EXPECT_EQ(target.attacker[1], &home);
}

TEST_F(MovementTest, AFifthAttackerFightsUnlisted) {
    Country& target = tiny.add("Target", TinyWorld::dove);
    Country* raiders[5];
    for (int i = 0; i < 5; ++i) {
        raiders[i] = &tiny.add("Raider" + std::to_string(i), TinyWorld::hawk);
        raiders[i]->attacking(&target, Army{100, 0, 0, 0, 0, 0});
    }
    // The attacker list has four places, but the strength is summed apart from it: all five waves
    // count, and the fifth raider is merely not named.
    EXPECT_EQ(target.ennemy_infantry, 500);
    EXPECT_EQ(target.attacker[3], raiders[3]);
    EXPECT_EQ(std::count(target.attacker.begin(), target.attacker.end(), raiders[4]), 0);
}

TEST_F(MovementTest, AnEnemyArrivalAtPeaceSetsTheGroupThatWouldTakeOver) {
    Country& target = tiny.add("Target", TinyWorld::dove);
    ally.attacking(&target, Army{10, 0, 0, 0, 0, 0});
    EXPECT_EQ(target.attacker_group, TinyWorld::hawk);
    Country& calm = tiny.add("Calm", TinyWorld::calm);
    calm.attacking(&target, Army{10, 0, 0, 0, 0, 0});  // joins nothing: another party fights there
    // The group set by the first arrival stands. A wave that is turned away must not change who
    // would take over.
    EXPECT_EQ(target.attacker_group, TinyWorld::hawk);
    EXPECT_EQ(target.battle_turn, 0);
}

TEST_F(MovementTest, RetreatBringsNineTenthsBack) {
    enemy.war = 1;
    enemy.ennemy_infantry = 1000;
    enemy.ennemy_tank = 3;
    enemy.ennemy_nuke = 2;
    enemy.attacker[0] = &home;
    enemy.Retreat(&home);
    // Nine tenths with fractions cut off: 1000 infantry bring back 900, 3 tanks bring 2 (2.7) and
    // 2 nukes bring 1 (1.8), each added to what home holds.
    EXPECT_EQ(home.infantry, 3900);
    EXPECT_EQ(home.tank, 12);
    EXPECT_EQ(home.nuke, 1);
    EXPECT_EQ(enemy.war, 0);
    EXPECT_EQ(enemy.ennemy_infantry, 0);
    EXPECT_EQ(enemy.ennemy_nuke, 0);
    EXPECT_EQ(enemy.attacker[0], nullptr);
    EXPECT_TRUE(tiny.history_has("Agressors retreat from Enemy to Home."));
}

TEST_F(MovementTest, EngagedSlotsAreReleasedWhenTheWarIsOver) {
    home.target[0] = &enemy;
    home.moving[0] = 0;
    enemy.war = 1;
    // The slot is looked at again each day: it stays while the target's war is on and is freed by
    // the first day_passed after it ends.
    home.day_passed();
    EXPECT_EQ(home.target[0], &enemy);
    enemy.war = 0;
    home.day_passed();
    EXPECT_EQ(home.target[0], nullptr);
}

TEST_F(MovementTest, AWaveWhoseTargetWasClearedIsLost) {
    home.send_troops(&enemy, Army{1000, 0, 0, 0, 0, 0});
    home.target[0] = nullptr;
    // Forty days go past the 36th, when the wave would have arrived. The 1000 men neither fight
    // nor return, which leaves 2000.
    for (int d = 0; d < 40; ++d) home.day_passed();
    EXPECT_EQ(enemy.ennemy_infantry, 0);
    EXPECT_EQ(home.infantry, 2000);
}

}  // namespace
}  // namespace kestrova
