/*
 * Runs one country through month_passed on scripted weather draws and checks what the month does
 * to population, money, agriculture and moral, and when it brings a revolution. The draws are read
 * in order: rain, temperature, then the new group if a revolution breaks out, so tests that expect
 * one load a third draw and call month_passed themselves. A country keeps its state between two
 * months, so a second month starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Twice 429496729, which the first test shows to be where class 2 begins: 429496728 still gives
// class 1.
constexpr int32_t normal_weather = 858993458;  // draws class 3

class MonthlyTickTest : public ::testing::Test {
protected:
    MonthlyTickTest() : c(tiny.add("Testland", TinyWorld::calm)) {
        c.climate_temperature = 3;
        c.climate_rainfall = 3;
    }
    void month(int32_t rain = normal_weather, int32_t temperature = normal_weather) {
        tiny.services.draws = {rain, temperature};
        c.month_passed();
    }
    // Must stay above c: members are built in declaration order, and c is bound to what tiny.add
    // returns.
    TinyWorld tiny;
    Country& c;
};

TEST_F(MonthlyTickTest, WeatherClassesComeFromTwoDraws) {
    month(0, 2147483647);
    EXPECT_EQ(c.rainfall, 1);
    EXPECT_EQ(c.temperature, 5);
    month(429496729, 429496728);
    EXPECT_EQ(c.rainfall, 2);
    EXPECT_EQ(c.temperature, 1);
}

TEST_F(MonthlyTickTest, GrowthFollowsMoralAndBirthRate) {
    c.population = 1200000;
    c.moral = 100;
    c.birth_rate = 1.5;
    // 1200000 x 100 / 100 x 1.5 = 1800000, and a 1200th of it is the 1500 added.
    month();
    EXPECT_EQ(c.population, 1201500u);
}

TEST_F(MonthlyTickTest, GrowthIsCappedByTheThirtyTwoBitProduct) {
    c.population = 2000000000;
    c.moral = 100;
    c.birth_rate = 2;
    // The product would be 4000000000; it is held at 2147483647, and 2147483647 / 1200 gives
    // 1789569.
    month();
    EXPECT_EQ(c.population, 2000000000u + 1789569u);
}

TEST_F(MonthlyTickTest, WarpGrowthIsSlowerAndWrapsInThirtyTwoBits) {
    c.population = 1200000;
    c.moral = 100;
    c.birth_rate = 1.5;
    c.month_passed_fake();
    EXPECT_EQ(c.population, 1201000u);
    c.population = 2000000000;
    c.birth_rate = 2;
    // 4000000000 fits in 32 unsigned bits, so here it counts in full, without month_passed's cap:
    // 4000000000 / 1800 = 2222222.
    c.month_passed_fake();
    EXPECT_EQ(c.population, 2000000000u + 2222222u);
    c.population = 3000000000;  // product 6e9: only its remainder past 2^32 counts
    c.month_passed_fake();
    EXPECT_EQ(c.population, 3000000000u + (6000000000u - 4294967296u) / 1800u);
}

struct TaxCase {
    const char* name;
    double tax, industry;
    uint64_t population;
    int pnb;
    int32_t money_before, money_after;
};

void PrintTo(const TaxCase& c, std::ostream* os) {
    *os << c.name;
}

class TaxTest : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxTest, Income) {
    TinyWorld tiny;
    Country& c = tiny.add("Taxland", TinyWorld::calm);
    c.climate_temperature = c.climate_rainfall = 3;
    c.tax = GetParam().tax;
    c.industry = GetParam().industry;
    c.population = GetParam().population;
    c.moral = 0.0001;  // next to no growth before the taxes
    c.birth_rate = 1;
    c.pnb = int16_t(GetParam().pnb);
    c.money = GetParam().money_before;
    tiny.services.draws = {normal_weather, normal_weather};
    c.month_passed();
    EXPECT_EQ(c.money, GetParam().money_after);
}

// The expected incomes fit population x pnb / 12 x tax% x industry%, in whole millions. The rich
// country earns 10000000 x 100 x 0.1 x 1 = 100 million, so 1 becomes 101; the poor one stays under
// a million and gets nothing. A debt of 100 met by an income of 100 ends at 1, not 0. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxTest,
    ::testing::Values(TaxCase{"rich_country", 10, 100, 10000000, 1200, 1, 101},
                      TaxCase{"poor_country_earns_nothing", 10, 100, 10000000, 11, 50, 50},
                      TaxCase{"debt_paid_off", 10, 100, 10000000, 1200, -100, 1},
                      TaxCase{"high_tax_half_industry", 50, 50, 10000000, 1200, 0, 250},
                      TaxCase{"tiny_population", 20, 100, 1000, 2400, 7, 7}),
    [](const ::testing::TestParamInfo<TaxCase>& info) { return std::string(info.param.name); });

TEST_F(MonthlyTickTest, BadWeatherCostsAgriculture) {
    c.agriculture = 80;
    month(2147483647, 0);  // rain 5 against 3, temperature 1 against 3
    EXPECT_NEAR(c.agriculture, 80 - 1.2, 1e-6);
}

TEST_F(MonthlyTickTest, MoralOfAContentCountry) {
    c.population = 10000000;
    c.money = 1000;
    month();
    // 100 plus the bonus of 10 is bounded to 100 before 20 comes off; bounding at the end would
    // give 90.
    EXPECT_DOUBLE_EQ(c.moral, 80);
}

TEST_F(MonthlyTickTest, DefeatsWeighOnMoral) {
    c.population = 10000000;
    c.money = 1000;
    c.defeat = 12;
    month();
    // Twelve defeats bring 100 down to 64, which leaves room under the bound for the whole bonus
    // of 10.
    EXPECT_DOUBLE_EQ(c.moral, 64 + 10 - 20);
}

TEST_F(MonthlyTickTest, RichOrIndebtedTreasuriesGiveNoBonus) {
    c.population = 1000;
    c.money = 600;  // more than half the population
    month();
    EXPECT_DOUBLE_EQ(c.moral, 80);  // 100, no bonus, minus 20
    c.industry = c.agriculture = 100;
    c.money = -5;
    month();
    EXPECT_DOUBLE_EQ(c.moral, 80);
}

TEST_F(MonthlyTickTest, CivilianLossesAndOccupation) {
    c.population = 1000000;
    c.money = 1000;
    c.civ_killed = 20000;  // d = 50: 100 / 50 x 0.5 = 1
    month();
    EXPECT_DOUBLE_EQ(c.moral, 79);
    c.occupied = 1;
    c.industry = c.agriculture = 100;
    // The first month did not clear civ_killed, so its 1 is charged again.
    month();
    // 100 - 10 + 10 bounded to 100 - 20 - 1 - 10
    EXPECT_DOUBLE_EQ(c.moral, 69);
}

TEST_F(MonthlyTickTest, MoreKilledThanAliveLeavesTheFloor) {
    c.population = 100;
    c.civ_killed = 5000;
    // 5000 killed against 100 alive puts the ratio d below one, 0 in whole numbers; moral must
    // still come out at 25.
    month();
    EXPECT_DOUBLE_EQ(c.moral, 25);
}

TEST_F(MonthlyTickTest, RevolutionNeedsPeaceMiseryAndNoUnrestDelay) {
    c.industry = c.agriculture = 25;  // moral 25 - 20 bounded: 25
    c.unrest_delay = 0;
    c.war = 1;
    month();
    EXPECT_FALSE(tiny.history_has("Revolution in Testland! New government installed!"));
    c.war = 0;
    c.unrest_delay = 1;
    month();
    EXPECT_FALSE(tiny.history_has("Revolution in Testland! New government installed!"));
    c.unrest_delay = 0;
    tiny.services.draws = {normal_weather, normal_weather, 0};
    c.month_passed();
    EXPECT_TRUE(tiny.history_has("Revolution in Testland! New government installed!"));
}

TEST_F(MonthlyTickTest, RepressionRaisesTheRevolutionThresholdAsAPercentage) {
    // Threshold 30 + 7.5 x 80 / 100 = 36: moral 35 revolts, moral 37 does not.
    tiny.world.politics[TinyWorld::calm]->repression = 80;
    c.unrest_delay = 0;
    c.population = 1000;
    c.money = 100;
    c.tax = 1;
    c.industry = c.agriculture = 37;  // 37 + 10 - 2 = 45: content
    month();
    EXPECT_FALSE(tiny.history_has("Revolution in Testland! New government installed!"));
    // 35 lies between the plain threshold of 30 and the raised one of 36, so it is the repression
    // that tips this month into revolution.
    c.industry = c.agriculture = 27;  // 27 + 10 - 2 = 35: below 36
    tiny.services.draws = {normal_weather, normal_weather, 0};
    c.month_passed();
    EXPECT_TRUE(tiny.history_has("Revolution in Testland! New government installed!"));
}

// The threshold itself: moral strictly below it revolts, moral at it does
// not. Moral here is (industry + agriculture) / 2, every other term zero.
TEST_F(MonthlyTickTest, RevolutionThresholdBoundary) {
    struct Case {
        float repression;
        double moral;
        bool revolts;
    };
    // The threshold is 30 + 7.5 x repression / 100: 30 for 0, 33 for 40 and 37.5 for 100. These
    // values are exact in binary, so rounding does not blur the cases that sit on it.
    const Case cases[] = {
        {0, 30.0, false},  {0, 29.5, true},    {0, 30.5, false},  {100, 37.5, false},
        {100, 37.0, true}, {100, 38.0, false}, {40, 33.0, false}, {40, 32.5, true},
    };
    for (const Case& k : cases) {
        // A new world for each case: history_has would otherwise find the line left by an earlier
        // case's revolution.
        TinyWorld tiny;
        Country& land = tiny.add("Testland", TinyWorld::calm);
        land.climate_temperature = land.climate_rainfall = 3;
        tiny.world.politics[TinyWorld::calm]->repression = k.repression;
        land.unrest_delay = 0;
        land.population = 1000;
        land.money = 1000;  // fewer than two people per dollar: no bonus
        land.tax = 0;
        land.industry = land.agriculture = k.moral;
        tiny.services.draws = {normal_weather, normal_weather, 0};
        land.month_passed();
        EXPECT_DOUBLE_EQ(land.moral, k.moral) << "repression " << k.repression;
        EXPECT_EQ(tiny.history_has("Revolution in Testland! New government installed!"), k.revolts)
            << "repression " << k.repression << ", moral " << k.moral;
    }
}

}  // namespace
}  // namespace kestrova
