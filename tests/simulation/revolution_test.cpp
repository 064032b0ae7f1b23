/*
 * Checks how a country changes government by revolution and how the game finds its end. Revolution
 * draws a group between today's first_group and last_group, makes it both the country's group and
 * its origin_group, and resets the country. CheckUp looks at the country's origin_group: when no
 * country is left in it, the group dies, here with its ideology, and its fallen members take their
 * occupants' group as their origin. CheckUp and CheckEnd announce a finished game with an alert
 * and pause it; today.playing keeps the announcement from coming twice.
 */
#include <gtest/gtest.h>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(RevolutionTest, InstallsADrawnGroupButNeverTheLastOfTheRange) {
    TinyWorld tiny;
    tiny.world.today.last_group = 9;
    // The draw can give up to 8, and the group it names must exist; 9 is the last of the range and
    // is not drawn.
    for (uint8_t g = 3; g <= 9; ++g)
        tiny.world.add_group(0, "G" + std::to_string(g), g, {}, TinyWorld::calm, "");
    Country& c = tiny.add("Unrest", TinyWorld::hawk);
    // The divisor is 2147483647 / 9 + 1 = 238609295: a draw one below it still gives 0, the
    // divisor itself gives 1, and the largest draw gives 8.
    const std::vector<std::pair<int32_t, int>> draws = {
        {0, 0}, {238609294, 0}, {238609295, 1}, {2147483647, 8}, {1500000000, 6}};
    for (const auto& [draw, group] : draws) {
        tiny.services.draws = {draw};
        // Called directly, Revolution takes no notice of the unrest_delay of 150 that the round
        // before has set.
        c.Revolution();
        EXPECT_EQ(c.group, group) << "draw " << draw;
        EXPECT_EQ(c.origin_group, group);
    }
}

// With one or two groups left the divisor is one past INT32_MAX: computed in
// 32 bits it overflowed (the sanitizers stopped the game on the first one).
TEST(RevolutionTest, AFewGroupsLeftDrawWithoutOverflow) {
    struct Case {
        int first_group, last_group;
        int32_t draw;
        int expected;
    };
    // For 0..2 the divisor is 2147483647 / 2 + 1 = 1073741824, so the draw just below it gives 0
    // and the draw equal to it gives 1. For 0..1 it is 2147483648, more than a signed 32-bit draw
    // can reach, so the first group is the result; 1..1 gives its only group.
    const Case cases[] = {
        {0, 1, 0, 0},          {0, 1, 2147483647, 0}, {1, 1, 2147483647, 1},
        {0, 2, 1073741823, 0}, {0, 2, 1073741824, 1}, {0, 2, 2147483647, 1},
    };
    for (const Case& k : cases) {
        TinyWorld tiny;
        tiny.world.today.first_group = k.first_group;
        tiny.world.today.last_group = k.last_group;
        Country& c = tiny.add("Unrest", TinyWorld::hawk);
        tiny.services.draws = {k.draw};
        c.Revolution();
        EXPECT_EQ(c.group, k.expected)
            << "groups " << k.first_group << ".." << k.last_group << ", draw " << k.draw;
    }
}

TEST(RevolutionTest, ResetsTheCountryAndRepaintsIt) {
    TinyWorld tiny;
    Country& c = tiny.add("Unrest", TinyWorld::hawk);
    c.victory = 4;
    c.defeat = 7;
    c.civ_killed = 99;
    c.tax = 60;
    c.unrest_delay = 0;
    tiny.services.draws = {1073741824};  // 2147483647 / 2 + 1: group 1
    c.Revolution();
    EXPECT_EQ(c.group, 1);
    EXPECT_EQ(c.victory, 0);
    EXPECT_EQ(c.defeat, 0);
    EXPECT_EQ(c.civ_killed, 0);
    EXPECT_DOUBLE_EQ(c.tax, 10);
    // month_passed starts no revolution while a delay is left, so the new government is spared
    // another one for a time.
    EXPECT_EQ(c.unrest_delay, 150);
    EXPECT_TRUE(tiny.history_has("Revolution in Unrest! New government installed!"));
    EXPECT_EQ(tiny.services.count_posts(four_cc("mprc")), 1);
}

TEST(RevolutionTest, BringsAnAnnihilatedGroupAndItsIdeologyBack) {
    TinyWorld tiny;
    Country& c = tiny.add("Unrest", TinyWorld::calm);
    tiny.world.groups[TinyWorld::dove]->alive = 0;
    tiny.world.politics[TinyWorld::dove]->alive = 0;
    // The last of the range is not drawn, so a group is needed above dove for the draw to reach
    // it.
    tiny.world.today.last_group = 3;
    tiny.world.add_group(0, "Spare", 3, {}, TinyWorld::calm, "");
    // The divisor is 715827882 + 1, and 1431655769 / 715827883 = 2, the number of dove.
    tiny.services.draws = {2147483647 / 3 * 2 + 5};
    c.Revolution();
    EXPECT_EQ(c.group, TinyWorld::dove);
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->alive, 1);
    EXPECT_EQ(tiny.world.politics[TinyWorld::dove]->alive, 1);
}

class CheckUpTest : public ::testing::Test {
protected:
    CheckUpTest()
        : a(tiny.add("A", TinyWorld::hawk)),
          b(tiny.add("B", TinyWorld::hawk)),
          c(tiny.add("C", TinyWorld::dove)) {}
    TinyWorld tiny;
    Country& a;
    Country& b;
    Country& c;
};

TEST_F(CheckUpTest, AGroupWithOneCountryLeftLives) {
    // set_group changes the group but not origin_group, so a still has hawk as its home; b is left
    // in hawk, which keeps it alive.
    a.set_group(TinyWorld::dove);
    a.CheckUp();
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->alive, 1);
    EXPECT_TRUE(tiny.services.alerts.empty());
}

TEST_F(CheckUpTest, TheLastFallAnnihilatesAndEndsAConqueredWorld) {
    a.set_group(TinyWorld::dove);
    b.set_group(TinyWorld::dove);
    a.occupied = b.occupied = 1;
    a.resistance = 4;
    // Called on a alone, yet b's origin_group changes too: the annihilation reaches the group's
    // other fallen member.
    a.CheckUp();
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->alive, 0);
    EXPECT_EQ(tiny.world.politics[TinyWorld::hawk]->alive, 0);
    EXPECT_EQ(a.origin_group, TinyWorld::dove);
    EXPECT_EQ(b.origin_group, TinyWorld::dove);
    EXPECT_EQ(a.occupied, 0);
    EXPECT_EQ(a.resistance, 0);
    EXPECT_EQ(tiny.history_lines(),
              (std::vector<std::string>{"The day it all started...",
                                        "Hawk Group ANIHILATED!!! Members joining their occupants.",
                                        "Hawk's ideology destroyed with its last supporter.",
                                        "Dove Group CONQUERED THE WHOLE WORLD! GAME OVER..."}));
    ASSERT_EQ(tiny.services.alerts.size(), 1u);
    EXPECT_EQ(tiny.services.alert_buttons[0], std::vector<std::string>{"Rule!"});
    EXPECT_EQ(tiny.world.today.paused, 1);
}

TEST_F(CheckUpTest, TheEndIsAnnouncedOnce) {
    a.set_group(TinyWorld::dove);
    b.set_group(TinyWorld::dove);
    a.CheckUp();
    tiny.world.today.paused = 0;  // a player who resumes the finished game
    c.CheckUp();
    b.CheckUp();
    EXPECT_EQ(tiny.services.alerts.size(), 1u);
    tiny.world.today.playing = 1;  // a new game: the next end is announced again
    // The first end turned b's origin_group to dove; it must be hawk again for CheckUp to find a
    // home group without countries.
    b.origin_group = TinyWorld::hawk;
    b.CheckUp();
    EXPECT_EQ(tiny.services.alerts.size(), 2u);
}

TEST_F(CheckUpTest, FriendlyIdeologiesWinTogether) {
    tiny.world.politics[TinyWorld::hawk]->relations[TinyWorld::dove] = friend_relation;
    c.CheckUp();
    EXPECT_TRUE(tiny.services.alerts.empty());  // dove still calls hawk an enemy
    tiny.world.politics[TinyWorld::dove]->relations[TinyWorld::hawk] = friend_relation;
    c.CheckUp();
    ASSERT_EQ(tiny.services.alerts.size(), 1u);
    EXPECT_EQ(tiny.services.alerts[0],
              "One or several flavors of Dove have managed to convert the world to their "
              "ideology.\n\nGAME OVER");
    EXPECT_EQ(tiny.services.alert_buttons[0], std::vector<std::string>{"Wow!"});
    EXPECT_EQ(tiny.world.today.playing, 0);
    EXPECT_EQ(tiny.world.today.paused, 1);
    c.CheckUp();
    EXPECT_EQ(tiny.services.alerts.size(), 1u);
}

TEST_F(CheckUpTest, AQuarrelWithADeadIdeologyDoesNotCount) {
    tiny.world.politics[TinyWorld::dove]->relations[TinyWorld::hawk] = friend_relation;
    a.CheckUp();
    EXPECT_TRUE(tiny.services.alerts.empty());  // hawk still calls dove an enemy
    // hawk still holds a and b; only its ideology is dead, and that is enough for its enmity to be
    // ignored.
    tiny.world.politics[TinyWorld::hawk]->alive = 0;
    a.CheckUp();
    EXPECT_EQ(tiny.services.alerts.size(), 1u);
}

// The editor can hand the whole world to one group with no country falling;
// the end is then found by CheckEnd, not by CheckUp's annihilation path.
TEST_F(CheckUpTest, AWorldPaintedIntoOneGroupEndsTheGameOnCheckEnd) {
    a.set_group(TinyWorld::dove);
    b.set_group(TinyWorld::dove);
    // With origin_group changed as well, no country counts as fallen, so CheckUp has no
    // annihilation to carry out.
    a.origin_group = b.origin_group = TinyWorld::dove;
    c.CheckUp();
    EXPECT_TRUE(tiny.services.alerts.empty());  // no home group lost its last country
    c.CheckEnd();
    ASSERT_EQ(tiny.services.alerts.size(), 1u);
    EXPECT_EQ(tiny.services.alerts[0], "Dove Group CONQUERED THE WHOLE WORLD! GAME OVER...");
    EXPECT_EQ(tiny.world.today.paused, 1);
    c.CheckEnd();
    EXPECT_EQ(tiny.services.alerts.size(), 1u);
}

TEST_F(CheckUpTest, CheckEndLeavesAWorldAtWarAlone) {
    a.CheckEnd();
    EXPECT_TRUE(tiny.services.alerts.empty());
    EXPECT_EQ(tiny.world.today.playing, 1);
    EXPECT_TRUE(tiny.history_lines() == std::vector<std::string>{"The day it all started..."});
}

}  // namespace
}  // namespace kestrova
