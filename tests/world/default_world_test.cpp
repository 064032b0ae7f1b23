/*
 * Builds the default world afresh for each test and compares it with known figures. Single
 * countries, groups and ideologies are looked up by their fixed index, and loops over the
 * countries in use check totals and shared starting values. A changed order in the tables
 * therefore fails here even if the figures themselves are right.
 */
#include <gtest/gtest.h>

#include "world/default_world.h"
#include "world/world.h"

namespace kestrova {
namespace {

class DefaultWorldTest : public ::testing::Test {
protected:
    void SetUp() override { build_default_world(world); }
    World world;
};

TEST_F(DefaultWorldTest, HasTheRangesAndPlaceholders) {
    EXPECT_EQ(world.today.first_country, 2);
    EXPECT_EQ(world.today.last_country, 158);
    EXPECT_EQ(world.today.last_group, 9);
    EXPECT_EQ(world.today.last_politic, 6);
    // Slots 0 and 1 lie below the range in use but must be filled too. Country 0 belongs to group
    // 255, whose ideology is 64, and both of those exist, so following the chain from a
    // placeholder meets no empty slot.
    for (int i = 0; i <= 158; ++i) ASSERT_TRUE(world.countries[size_t(i)]) << i;
    EXPECT_FALSE(world.countries[159]);
    EXPECT_EQ(world.countries[0]->group, 255);
    EXPECT_EQ(world.countries[1]->name, "");
    ASSERT_TRUE(world.groups[255]);
    EXPECT_EQ(world.groups[255]->politic, 64);
    EXPECT_EQ(world.politics[64]->name, "FAKE POLITIC");
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(world.weapons[size_t(i)]);
    EXPECT_EQ(world.weapons[6]->name, "Nukes");
    EXPECT_FLOAT_EQ(world.weapons[6]->price, 200);
    EXPECT_EQ(world.weapons[4]->short_figure, 16);
}

TEST_F(DefaultWorldTest, RussiaGetsItsExtraInfantry) {
    const Country& russia = *world.countries[21];
    EXPECT_EQ(russia.name, "Russia");
    EXPECT_EQ(russia.group, 3);
    EXPECT_EQ(world.groups[3]->name, "Neo-Communist Union");
    EXPECT_EQ(world.politics[world.groups[3]->politic]->name, "Communism");
    // The extra 800000 go on top of the default figure, which itself stays unraised.
    EXPECT_EQ(russia.infantry, russia.default_infantry + 800000);
    EXPECT_EQ(russia.access_nukes, 1);
}

TEST_F(DefaultWorldTest, SwitzerlandIsAloneInItsGroupAndLandlocked) {
    int members = 0;
    // Counting over the whole range proves that nobody else is in group 9; the lines below then
    // show who the one member is.
    for (int i = 2; i <= 158; ++i) members += world.countries[size_t(i)]->group == 9 ? 1 : 0;
    EXPECT_EQ(members, 1);
    EXPECT_EQ(world.countries[138]->name, "Switzerland");
    EXPECT_EQ(world.countries[138]->group, 9);
    EXPECT_EQ(world.countries[138]->access_sea, 0);
}

TEST_F(DefaultWorldTest, AccessListsAndPeaceTimeArmies) {
    int landlocked = 0, nuclear = 0;
    for (int i = 2; i <= 158; ++i) {
        const Country& c = *world.countries[size_t(i)];
        landlocked += c.access_sea == 0;
        nuclear += c.access_nukes == 1;
        // Access to nuclear weapons gives none at the start: this holds for the nine countries
        // with access as well.
        EXPECT_EQ(c.nuke, 0) << c.name;
        EXPECT_EQ(c.money, 1) << c.name;
        // Index 21 is Russia, the one exception to infantry starting at its default.
        if (i != 21) {
            EXPECT_EQ(c.infantry, c.default_infantry) << c.name;
        }
    }
    // The totals catch a country missing from an access list or added to it by mistake, which the
    // checks of single countries would not.
    EXPECT_EQ(landlocked, 33);
    EXPECT_EQ(nuclear, 9);
}

TEST_F(DefaultWorldTest, FiguresAreSetThroughTheAccessors) {
    const Country& france = *world.countries[4];
    EXPECT_EQ(france.population, 50770000u);
    EXPECT_DOUBLE_EQ(france.birth_rate, 1.3);
    EXPECT_DOUBLE_EQ(france.tech_level, 85);
    EXPECT_EQ(france.pnb, 2400);
    const Country& kuwait = *world.countries[28];
    EXPECT_EQ(kuwait.name, "Koweit");
    EXPECT_EQ(kuwait.pnb, 4830);
    EXPECT_EQ(world.countries[158]->name, "Croatia");
}

TEST_F(DefaultWorldTest, IdeologiesAndTheirRelations) {
    const Politic& theocracy = *world.politics[5];
    EXPECT_EQ(theocracy.name, "Theocracy");
    EXPECT_FLOAT_EQ(theocracy.repression, 85);
    // Relations are indexed by the other ideology's number, and an ideology has an entry for
    // itself: 5 is an enemy of its own kind, while 3 is a friend of its own.
    EXPECT_EQ(theocracy.relations[5], ennemy_relation);
    EXPECT_EQ(world.politics[1]->relations[2], ennemy_relation);
    EXPECT_EQ(world.politics[3]->relations[3], friend_relation);
    EXPECT_EQ(world.politics[6]->relations[0], neutral_relation);
    EXPECT_EQ(world.groups[6]->colour, (Colour{98, 156, 255, 0}));
    EXPECT_EQ(world.groups[0]->flag_file, "pacific.png");
}

}  // namespace
}  // namespace kestrova
