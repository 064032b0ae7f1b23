/*
 * Checks how a country pays for arms, how its power is reckoned and how a computer-led country
 * picks where to send troops. Each test builds a small world, adds countries, sets their fields by
 * hand and then calls the method under test. The search tests compare ComputerPlay with a plain
 * loop over the same countries. The last two check that the day's owner index keeps its distance
 * ranks and its copy of the infantry in step with the countries.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(BuyTest, PaysAndTakesThePeople) {
    TinyWorld tiny;
    Country& c = tiny.add("Shop", TinyWorld::calm, 0, 0, 10000);
    c.money = 12;
    // Army lists infantry, tanks, marines, planes, missiles, nukes and dca in that order. The bill
    // is 1 for 100 infantry, 6 for the tank and 5 for the dca; the people taken are 100, 3 and 7.
    EXPECT_EQ(c.buy(Army{100, 1, 0, 0, 0, 0, 1}), 1);
    EXPECT_EQ(c.money, 1);  // 12 - 12 = 0 becomes 1
    EXPECT_EQ(c.population, 10000u - 110u);
    EXPECT_EQ(c.infantry, 100);
    EXPECT_EQ(c.tank, 1);
    EXPECT_EQ(c.dca, 1);
}

TEST(BuyTest, TooDearOrInDebtChangesNothing) {
    TinyWorld tiny;
    Country& c = tiny.add("Shop", TinyWorld::calm, 0, 0, 10000);
    // One short of the price of 12. The order is refused as a whole, so even the infantry it could
    // have paid for is not delivered.
    c.money = 11;
    EXPECT_EQ(c.buy(Army{100, 1, 0, 0, 0, 0, 1}), 0);
    EXPECT_EQ(c.money, 11);
    EXPECT_EQ(c.infantry, 0);
    c.money = -5;
    EXPECT_EQ(c.buy(Army{100, 0, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(c.money, -5);
}

TEST(BuyTest, EveryKindHasItsPriceAndCrew) {
    TinyWorld tiny;
    Country& c = tiny.add("Shop", TinyWorld::calm, 0, 0, 100000);
    c.money = 100000;
    // One marine, plane, missile, nuke and dca, so the money falls by 220 and the population by
    // 247.
    EXPECT_EQ(c.buy(Army{0, 0, 1, 1, 1, 1, 1}), 1);
    EXPECT_EQ(c.money, 100000 - (100 + 15 + 50 + 50 + 5));
    EXPECT_EQ(c.population, 100000u - (200 + 5 + 10 + 25 + 7));
    EXPECT_EQ(c.buy(Army{-50, -1, 0, 0, 0, 0, 0}), 1);  // negative amounts buy nothing
    EXPECT_EQ(c.infantry, 0);
    EXPECT_EQ(c.population, 100000u - 247u);
}

// Costs next to and past 2^31 millions. The charge is the cost in single
// precision, where the last 128 millions below 2^31 round up to 2^31 itself.
struct LargePurchaseCase {
    const char* name;
    int32_t money;
    int64_t infantry;
    int32_t tank;
    uint8_t bought;
    int32_t money_after;
    int32_t infantry_after, tank_after;
    uint64_t population_after;  // from 10^12
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LargePurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

class LargePurchaseTest : public ::testing::TestWithParam<LargePurchaseCase> {};

TEST_P(LargePurchaseTest, PaysOnlyWhatTheTreasuryHolds) {
    const LargePurchaseCase& p = GetParam();
    TinyWorld tiny;
    Country& c = tiny.add("Shop", TinyWorld::calm);
    // Enough people for the 214748364700 soldiers of the largest order that is sold, so the
    // treasury decides.
    c.population = 1000000000000;
    c.money = p.money;
    EXPECT_EQ(c.buy(Army{p.infantry, p.tank, 0, 0, 0, 0, 0}), p.bought);
    EXPECT_EQ(c.money, p.money_after);
    EXPECT_EQ(c.infantry, p.infantry_after);
    EXPECT_EQ(c.tank, p.tank_after);
    EXPECT_EQ(c.population, p.population_after);
}

constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();

// The exact cost decides whether an order is sold, and only the payment is rounded. 2147483646
// fits a treasury of 2147483647, then 2147483648 is taken and -1 remains. The next cost,
// 2147483652, would round to the same 2^31 in single precision, yet it is refused. An order of
// 300000000000 soldiers cut to 32 bits would leave 3647256576, at a far lower price than the
// 3000000000 due.
INSTANTIATE_TEST_SUITE_P(
    Costs, LargePurchaseTest,
    ::testing::Values(
        // 357913941 x 6 = 2147483646, charged 2147483648: 1 million of debt.
        LargePurchaseCase{"tanks_for_just_under_2_31", kMaxMoney, 0, 357913941, 1, -1, 0, 357913941,
                          1000000000000 - 3 * 357913941ull},
        // 2147483652: more than any treasury.
        LargePurchaseCase{"tanks_for_just_past_2_31", kMaxMoney, 0, 357913942, 0, kMaxMoney, 0, 0,
                          1000000000000},
        // 100 x 21474836 infantry cost 21474836: the single-precision charge
        // is exact there.
        LargePurchaseCase{"infantry_leaving_one_million", 21474837, 2147483600, 0, 1, 1, 2147483600,
                          0, 1000000000000 - 2147483600ull},
        // 214748364700 soldiers cost 2147483647: the army stops at the
        // largest count, the people are all taken.
        LargePurchaseCase{"infantry_past_32_bits_for_the_whole_treasury", kMaxMoney, 214748364700,
                          0, 1, -1, kMaxMoney, 0, 1000000000000 - 214748364700ull},
        // 3 x 10^11 soldiers cost 3 x 10^9: never sold at a 32-bit count.
        LargePurchaseCase{"infantry_past_32_bits_beyond_the_treasury", 2000000000, 300000000000, 0,
                          0, 2000000000, 0, 0, 1000000000000},
        LargePurchaseCase{"largest_order_of_every_amount", kMaxMoney,
                          std::numeric_limits<int64_t>::max(), kMaxMoney, 0, kMaxMoney, 0, 0,
                          1000000000000}),
    [](const ::testing::TestParamInfo<LargePurchaseCase>& info) { return info.param.name; });

TEST(PowerTest, PowerCalcAndGroupShares) {
    TinyWorld tiny;
    Country& a = tiny.add("A", TinyWorld::hawk);
    Country& b = tiny.add("B", TinyWorld::dove);
    // A country without arms still has a power of 1, the base on which the shares are added.
    EXPECT_EQ(a.PowerCalc(), 1);
    a.infantry = 1000;
    a.tank = 25;
    EXPECT_EQ(a.PowerCalc(), 3);
    b.missile = 4;
    b.dca = 4;
    b.marine = 3;
    EXPECT_EQ(b.PowerCalc(), 1 + 1 + 1 + 1);
    a.GroupPower();
    EXPECT_EQ(tiny.world.groups[TinyWorld::hawk]->power_total, 3u);
    EXPECT_EQ(tiny.world.groups[TinyWorld::dove]->power_total, 4u);
    // Dove holds 4 of a total of 7, so its share is 100 / 1.75, about 57.14. Calm has no country
    // and must come out as 0.
    EXPECT_FLOAT_EQ(tiny.world.groups[TinyWorld::dove]->power_share, 100.0f / float(7.0 / 4.0));
    EXPECT_EQ(tiny.world.groups[TinyWorld::calm]->power_share, 0.0f);
}

// Each kind's share of the power is truncated alone, and nukes add none.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct PowerCase {
    const char* name;
    Army army;
    int32_t power;
};

void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerKindTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerKindTest, SumsTheTruncatedShares) {
    TinyWorld tiny;
    Country& c = tiny.add("A", TinyWorld::hawk);
    const Army& a = GetParam().army;
    // Army holds infantry in 64 bits and Country in 32. The cases stay within the 32-bit range, so
    // the cast loses nothing.
    c.infantry = int32_t(a.infantry);
    c.tank = a.tank;
    c.marine = a.marine;
    c.airforce = a.airforce;
    c.missile = a.missile;
    c.nuke = a.nuke;
    c.dca = a.dca;
    EXPECT_EQ(c.PowerCalc(), GetParam().power);
    EXPECT_EQ(c.power, GetParam().power);
}

// In the first case 999 infantry and 24 tanks each fall one short of a share. Added before
// truncation their fractions would pass 1, yet the power stays at its base. 49 tanks make one
// share, not two. In the last case the sum passes the 32-bit range and has to stop at the largest
// value instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PowerKindTest,
    ::testing::Values(
        PowerCase{"JustBelowOneOfEach", {999, 24, 2, 8, 3, 0, 3}, 1},
        PowerCase{"ThousandInfantry", {1000, 0, 0, 0, 0, 0, 0}, 2},
        PowerCase{"TwentyFiveTanks", {0, 49, 0, 0, 0, 0, 0}, 2},
        PowerCase{"ThreeMarines", {0, 0, 3, 0, 0, 0, 0}, 2},
        PowerCase{"NinePlanes", {0, 0, 0, 9, 0, 0, 0}, 2},
        PowerCase{"SevenMissiles", {0, 0, 0, 0, 7, 0, 0}, 2},
        PowerCase{"NukesWeighNothing", {0, 0, 0, 0, 0, 100000, 0}, 1},
        PowerCase{"EightDca", {0, 0, 0, 0, 0, 0, 8}, 3},
        PowerCase{"LargestOfAllIsCapped", {kMax, kMax, kMax, kMax, kMax, kMax, kMax}, kMax}),
    [](const ::testing::TestParamInfo<PowerCase>& info) { return info.param.name; });

TEST(PeaceArmyTest, SetArmyFollowsPopulationWealthAndTechnology) {
    TinyWorld tiny;
    Country& c = tiny.add("Army", TinyWorld::calm, 0, 0, 10000000);
    c.pnb = 1000;
    c.set_tech_level(50);
    c.set_army();
    EXPECT_EQ(c.default_infantry, 47500);
    EXPECT_EQ(c.default_tank, 31);
    EXPECT_EQ(c.default_marine, 3);
    EXPECT_EQ(c.default_airforce, 11);
    EXPECT_EQ(c.default_missile, 20);
    EXPECT_EQ(c.default_dca, 6);
    EXPECT_EQ(c.default_nuke, 0);
    c.set_tech_level(90);
    c.set_army();
    // Each division is truncated before the next: 38000 / 1.35 gives 28148, and 28148 / 1.5 gives
    // 18765.
    EXPECT_EQ(c.default_infantry, int(int(38000 / 1.35) / 1.5));
    // Gives the country the strength that set_army worked out, so it has to come second.
    c.default_army();
    EXPECT_EQ(c.infantry, c.default_infantry);
    EXPECT_EQ(c.dca, 6);
}

class ComputerPlayTest : public ::testing::Test {
protected:
    ComputerPlayTest() : me(tiny.add("Me", TinyWorld::hawk, 0, 0, 50000000)) { me.money = 1000000; }
    // Must stay declared before me: members are built in this order, and me is bound to a country
    // that tiny creates.
    TinyWorld tiny;
    Country& me;
};

TEST_F(ComputerPlayTest, PicksTheNearerWeakerEnemy) {
    Country& strong_near = tiny.add("StrongNear", TinyWorld::dove, 20, 0);
    Country& weak_far = tiny.add("WeakFar", TinyWorld::dove, 800, 0);
    Country& weak_near = tiny.add("WeakNear", TinyWorld::dove, 10, 0);
    // Nearer than all the others, yet a friend is no candidate.
    tiny.add("Friend", TinyWorld::calm, 1, 0);
    strong_near.infantry = 5000;
    weak_far.infantry = 100;
    weak_near.infantry = 1000;
    me.ComputerPlay();
    // WeakFar is weaker but farther than the first choice; WeakNear is both.
    EXPECT_EQ(me.target[0], &weak_near);
    // sent is indexed by slot, then by kind in the order of Army. The force is twice the enemy's
    // infantry plus 10000, with 50 tanks and 10 planes.
    EXPECT_EQ(me.sent[0][0], 2 * 1000 + 10000);
    EXPECT_EQ(me.sent[0][1], 50);
    EXPECT_EQ(me.sent[0][3], 10);
}

TEST_F(ComputerPlayTest, FullSlotsOrNoEnemyMeanNoMove) {
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 10, 0);
    // With every slot taken there is no room for a target, so nothing may be bought either.
    me.target.fill(&enemy);
    me.ComputerPlay();
    EXPECT_EQ(me.money, 1000000);
    me.target.fill(nullptr);
    me.set_group(TinyWorld::calm);  // friend of everyone
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], nullptr);
    EXPECT_EQ(me.money, 1000000);
}

TEST_F(ComputerPlayTest, NeutralsAreTargetsOnlyWithoutALivingEnemy) {
    tiny.world.politics[TinyWorld::hawk]->relations[TinyWorld::calm] = neutral_relation;
    // Neutral is found first and lies nearer, so only the relation can make Enemy win.
    Country& neutral = tiny.add("Neutral", TinyWorld::calm, 10, 0);
    tiny.add("Enemy", TinyWorld::dove, 500, 0);
    me.ComputerPlay();
    EXPECT_EQ(me.target[0]->name, "Enemy");
    me.target.fill(nullptr);
    // With the enemy's ideology dead, neutrals become eligible. Enemy is still in the world, but
    // with both armies at 0 it is not strictly weaker and cannot replace Neutral, which is found
    // first.
    tiny.world.politics[TinyWorld::dove]->alive = 0;
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &neutral);
}

TEST_F(ComputerPlayTest, ACountryFoughtOverByAThirdGroupIsLeftAlone) {
    Country& busy = tiny.add("Busy", TinyWorld::dove, 10, 0);
    Country& third = tiny.add("Third", TinyWorld::calm);
    // A country at war is open only to the group of its first attacker. Busy is passed over while
    // that is Third, and becomes a target once Ally of Hawk takes the place.
    busy.war = 1;
    busy.attacker[0] = &third;
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], nullptr);
    Country& ally = tiny.add("Ally", TinyWorld::hawk);
    busy.attacker[0] = &ally;
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &busy);
}

TEST_F(ComputerPlayTest, NeverPicksItselfEvenWhenItsIdeologyHatesItself) {
    // The relation no longer keeps a country from choosing itself, so the search has to leave it
    // out by identity. Sibling, of the same group, is then a valid target.
    tiny.world.politics[TinyWorld::hawk]->relations[TinyWorld::hawk] = ennemy_relation;
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], nullptr);
    Country& sibling = tiny.add("Sibling", TinyWorld::hawk, 5, 0);
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &sibling);
}

TEST_F(ComputerPlayTest, SeesOwnersChangeBetweenDays) {
    Country& neighbour = tiny.add("Neighbour", TinyWorld::calm, 10, 0);
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], nullptr);
    // The search has already run once in this world, so an answer kept from that call would miss
    // the new owner.
    neighbour.set_group(TinyWorld::dove);  // conquered overnight by the enemy
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &neighbour);
    neighbour.infantry = 500;
    Country& newcomer = tiny.add("Newcomer", TinyWorld::dove, 5, 0);  // weaker and nearer
    me.target.fill(nullptr);
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &newcomer);
}

TEST_F(ComputerPlayTest, AWeakCountryBuysItsPeaceArmyAndReinforcesTheStrongest) {
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 10, 0);
    // Twice this infantry plus 10000 is 2010000 soldiers, which cost 20100 and so exceed the 20000
    // set below.
    enemy.infantry = 1000000;  // far too dear to match
    Country& strong = tiny.add("Strong", TinyWorld::hawk, 30, 0);
    Country& weak = tiny.add("Weak", TinyWorld::hawk, 20, 0);
    strong.power = 50;
    weak.power = 10;
    me.power = 99;  // it would be the strongest itself
    me.pnb = 1000;
    me.set_army();
    me.money = 20000;  // the peace army, not the force to match the enemy
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &strong);
    EXPECT_EQ(me.sent[0][0], me.default_infantry / 2);
    // Subtracting the truncated half leaves the odd soldier of an uneven army at home.
    EXPECT_EQ(me.infantry, me.default_infantry - me.default_infantry / 2);
}

TEST_F(ComputerPlayTest, AWellArmedCountrySendsWithoutBuying) {
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 10, 0);
    enemy.infantry = 100;
    me.infantry = 100000;
    me.tank = 500;
    // The 10200 infantry alone would cost 102, so unchanged money shows that the troops came from
    // stock.
    me.money = 5;
    me.ComputerPlay();
    EXPECT_EQ(me.target[0], &enemy);
    EXPECT_EQ(me.sent[0][0], 10200);
    EXPECT_EQ(me.sent[0][1], 50);
    EXPECT_EQ(me.money, 5);
}

// The search as it reads: the first open hostile candidate in index order,
// then every later one both weaker and nearer than the choice so far.
const Country* plain_choice(const Country& me, const TinyWorld& tiny, bool has_enemy) {
    const day& today = tiny.world.today;
    // Relations belong to the ideology behind a group, so the lookup goes from country to group to
    // politic.
    const Politic& mine = *tiny.world.politics[tiny.world.groups[me.group]->politic];
    const Country* choice = nullptr;
    // last_country is part of the range, and a slot in it may be empty.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = tiny.world.countries[size_t(i)].get();
        if (!c || c == &me) continue;
        const uint8_t relation = mine.relation_to(tiny.world.groups[c->group]->politic);
        if (relation != ennemy_relation && !(relation == neutral_relation && !has_enemy)) continue;
        if (c->war != 0 && !(c->attacker[0] && c->attacker[0]->group == me.group)) continue;
        // Both comparisons are strict, so a tie in either keeps the earlier country. The result
        // hangs on the order of the visits and need not be the weakest or the nearest country.
        if (!choice || (c->infantry < choice->infantry &&
                        Country::FindDistance(&me, c) < Country::FindDistance(&me, choice)))
            choice = c;
    }
    return choice;
}

// Many countries on a small grid (so that distances tie), weak and strong,
// some fought over: the target is the one the plain search picks.
TEST(ComputerSearchTest, PicksWhatThePlainSearchPicks) {
    // The fixed seed repeats the same sequence on each run, so a reported round can be played
    // again.
    std::mt19937 random(1066);
    for (int round = 0; round < 40; ++round) {
        TinyWorld tiny;
        std::vector<Country*> all;
        const int count = 20 + int(random() % 120);
        for (int i = 0; i < count; ++i) {
            const uint8_t group = uint8_t(random() % 3);
            // 12 columns by 8 rows give 96 places to 20 to 139 countries, and infantry takes just
            // six values, so ties in distance and in strength are common.
            Country& c = tiny.add("C" + std::to_string(i), group, float(random() % 12 * 40),
                                  float(random() % 8 * 40));
            c.infantry = int32_t(random() % 6) * 1000;
            all.push_back(&c);
        }
        for (Country* c : all)
            if (random() % 5 == 0) {
                c->war = 1;
                c->attacker[0] = all[random() % all.size()];
            }
        for (Country* me : all) {
            // Worked out before ComputerPlay changes the world. Passing true keeps neutrals out.
            const Country* expected = plain_choice(*me, tiny, true);
            // Well armed, it sends to its choice without buying; only its
            // own figures change, and they are put back.
            const int32_t kept = me->infantry;
            // The setter also updates the index's copy, as the one that restores the figure does.
            // 2^30 is far above the 20000 soldiers sent against the largest army here, 5000.
            me->set_infantry(int64_t(1) << 30);
            me->ComputerPlay();
            ASSERT_EQ(me->target[0], expected) << "round " << round << ", " << me->name;
            me->target.fill(nullptr);
            me->moving.fill(0);
            me->move_days.fill(0);
            me->sent = {};
            me->set_infantry(kept);
        }
    }
}

// The ranks follow a centre that moved or a country added, from the next day on.
TEST(ComputerSearchTest, TheDistanceRanksAreRebuiltWhenACentreOrTheRangeChanges) {
    TinyWorld tiny;
    Country& me = tiny.add("Me", TinyWorld::hawk, 0, 0);
    Country& near = tiny.add("Near", TinyWorld::dove, 10, 0);
    Country& far = tiny.add("Far", TinyWorld::dove, 500, 0);
    OwnerIndex& index = tiny.world.today.owner_index;
    const auto rank = [&](const Country& c) { return index.ranks(me.id)[c.id]; };
    index.refresh_day(tiny.world.countries, tiny.world.today);
    EXPECT_EQ(rank(me), 0);
    EXPECT_LT(rank(near), rank(far));
    // Written straight to the field, so the index learns of it only at a refresh, which here
    // follows a change of day.
    far.center_x = 5;  // the editor's scan moved it
    tiny.world.today.next();
    index.refresh_day(tiny.world.countries, tiny.world.today);
    EXPECT_LT(rank(far), rank(near));
    EXPECT_TRUE(index.refreshed_for(tiny.world.today));
    // The day stays the same from here on: a longer range of countries is enough to make the index
    // out of date.
    Country& nearest = tiny.add("Nearest", TinyWorld::dove, 1, 0);
    EXPECT_FALSE(index.refreshed_for(tiny.world.today));  // the range grew
    index.refresh_day(tiny.world.countries, tiny.world.today);
    EXPECT_LT(rank(nearest), rank(far));
    EXPECT_EQ(index.infantry()[nearest.id], nearest.infantry);
}

// The daily tick trusts the mirror: a weaker enemy made by a purchase during
// the day is seen at once.
TEST(ComputerSearchTest, TheMirrorFollowsEveryWriteDuringTheDay) {
    TinyWorld tiny;
    Country& me = tiny.add("Me", TinyWorld::hawk, 0, 0);
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 10, 0);
    OwnerIndex& index = tiny.world.today.owner_index;
    index.refresh_day(tiny.world.countries, tiny.world.today);
    // Reads the index anew at each call. refresh_day is not called again below, so each change
    // must reach the index through the method that made it.
    const auto mirrored = [&] { return index.infantry()[enemy.id]; };
    enemy.money = 1000;
    enemy.buy(Army{500, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(mirrored(), 500);
    // 500 + 20 - 120 leaves 400.
    enemy.add_infantry(20);
    enemy.sub_infantry(120);
    EXPECT_EQ(mirrored(), 400);
    enemy.set_infantry(7);
    EXPECT_EQ(mirrored(), 7);
    enemy.default_infantry = 90;
    enemy.default_army();
    EXPECT_EQ(mirrored(), 90);
    me.send_troops(&enemy, Army{0, 0, 0, 0, 0, 0});
    EXPECT_EQ(index.infantry()[me.id], me.infantry);
}

}  // namespace
}  // namespace kestrova
