/*
 * Builds small worlds and checks what is told about troops under way: the report on a country, the
 * countdown and dates it uses, and the arrival shown while dragging. A Board supplies five
 * countries in two groups; a test changes them, then asks for a report or sends waves first. The
 * wave cases tie three sources together, asking send_arrival before the sending, reading the
 * report after it, then stepping the clock until the history names the arrival. The last test
 * holds the drag labels to the same send_arrival date.
 */
#include "map/country_report.h"

#include <gtest/gtest.h>

#include <functional>

#include "map/map_interaction.h"
#include "simulation/running.h"
#include "support/tiny_world.h"
#include "world/country.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Every group is a player's, so that no computer moves troops of its own
// and the waves under test are the only ones.
struct Board {
    Board() {
        for (uint8_t g : {TinyWorld::calm, TinyWorld::hawk, TinyWorld::dove})
            tiny.world.groups[g]->player = 1;
        // The body runs after the members below are initialised, so the country references can
        // already be used here. Home gets more troops than any test sends from it.
        home.set_infantry(5000);
        home.set_tank(40);
        // The level shortens the journey: Far needs 31 + 2 days for 31 500 km, while Home needs 34
        // + 2 for 17 500 km.
        far.set_tech_level(100);
        far.set_infantry(800);
        far.set_tank(10);
    }
    // Must stay above the countries, since members are initialised in the order of declaration and
    // each reference comes from tiny.add. The order of the adds counts too: one test takes far.id
    // + 1 as an empty slot, and another needs Far to come after Home in the daily order.
    TinyWorld tiny;
    Country& home = tiny.add("Home", TinyWorld::hawk, 100, 100);
    Country& ally = tiny.add("Ally", TinyWorld::hawk, 130, 140);
    Country& enemy = tiny.add("Enemy", TinyWorld::dove, 400, 500);
    Country& twin = tiny.add("Twin", TinyWorld::dove, 100, 100);
    Country& far = tiny.add("Far", TinyWorld::dove, 1000, 100);
    day& today() { return tiny.world.today; }
};

TEST(CountryReportTest, NamesTheCountryItsSideItsArmyAndTheWarOnItsSoil) {
    Board b;
    b.enemy.set_infantry(1200);
    b.enemy.set_tank(7);
    b.enemy.set_dca(3);
    b.enemy.set_nuke(1);
    b.enemy.war = 1;
    b.enemy.occupied = 1;
    // Differs from the country's present group, so that a report mixing up the two names would
    // fail.
    b.enemy.origin_group = TinyWorld::calm;
    b.enemy.set_ennemy_infantry(450);
    b.enemy.set_ennemy_airforce(2);
    // The share belongs to the group, not to the country; the report has to fetch it from there.
    b.tiny.world.groups[TinyWorld::dove]->power_share = 31.5f;

    const auto r = country_report(b.tiny.world, b.enemy.id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, b.enemy.id);
    EXPECT_EQ(r->name, "Enemy");
    EXPECT_EQ(r->group, "Dove Group");
    EXPECT_EQ(r->politic, "Dove");
    EXPECT_EQ(r->origin_group, "Calm Group");
    EXPECT_FLOAT_EQ(r->power_share, 31.5f);
    EXPECT_EQ(r->player, 1);
    // The values go by position: infantry first, tanks second, airforce fourth, nuke sixth and dca
    // last. The unset arms must come out as 0.
    EXPECT_EQ(r->army, (Army{1200, 7, 0, 0, 0, 1, 3}));
    // The ennemy_ counts are kept apart from the country's own army, though both sit on the same
    // soil.
    EXPECT_EQ(r->enemy, (Army{450, 0, 0, 2, 0, 0, 0}));
    EXPECT_TRUE(r->at_war);
    EXPECT_TRUE(r->occupied);
    EXPECT_TRUE(r->arrivals.empty());

    // Home was left at peace, which shows that the flags follow the country asked for.
    const auto calm = country_report(b.tiny.world, b.home.id);
    ASSERT_TRUE(calm);
    EXPECT_FALSE(calm->at_war);
    EXPECT_FALSE(calm->occupied);
}

TEST(CountryReportTest, NoReportWhereNoCountryIs) {
    Board b;
    // 0 and 1 are the map's frontier and sea, far.id + 1 is the first slot after the last country,
    // and 255 is the highest index the type can hold.
    for (const uint8_t c : {uint8_t(0), uint8_t(1), uint8_t(b.far.id + 1), uint8_t(255)})
        EXPECT_FALSE(country_report(b.tiny.world, c)) << int(c);
}

TEST(CountryReportTest, CountdownsNameTheDaysUntilDelivery) {
    // Delivery comes one day before the counter's value, so 37 gives 36 and 2 gives 1. From 1
    // downwards, negative values included, no day can be named.
    const std::pair<int16_t, std::optional<int>> cases[] = {
        {37, 36}, {3, 2}, {2, 1}, {1, std::nullopt}, {0, std::nullopt}, {-4, std::nullopt}};
    for (const auto& [move_days, days] : cases)
        EXPECT_EQ(days_until_delivery(move_days), days) << move_days;
}

TEST(CountryReportTest, DatesRunOverMonthsAndYearsAsTheCalendarDoes) {
    Calendar today(2066);
    today.month = 12;
    today.day_of_month = 30;
    today.month_name = "December";
    EXPECT_EQ(date_text(date_after(today, 0)), "December 30, 2066");
    EXPECT_EQ(date_text(date_after(today, 2)), "January 1, 2067");
    // Two days lead to January 1 and January's 31 days to February 1, which makes 33.
    EXPECT_EQ(date_text(date_after(today, 33)), "February 1, 2067");
}

// A wave sent now: the day the report says, the day the drag would have
// said, and the day the played rules deliver it are one day.
struct ArrivalCase {
    const char* name;
    // Functions rather than references, because the table is built before the Board of the test
    // exists.
    std::function<Country&(Board&)> from, to;
    // May be null, when the Board needs no change; the test checks before calling it.
    std::function<void(Board&)> arrange;
    // True when both countries are of one group. It also picks the wording of the history line the
    // test waits for.
    bool friendly;
    int days;
};

// GoogleTest finds this by its name and prints the case with it, instead of dumping the bytes of
// the struct.
void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrivalTest : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalTest, TheDayToldIsTheDayTheTroopsArrive) {
    const ArrivalCase& c = GetParam();
    Board b;
    if (c.arrange) c.arrange(b);
    Country& from = c.from(b);
    Country& to = c.to(b);
    World& world = b.tiny.world;

    // Asked before the troops leave, as a drag would ask it, so the promise cannot be read back
    // from the wave itself.
    const auto told_before = send_arrival(world, &from, &to);
    ASSERT_TRUE(told_before);
    // Small enough for either sender in the table: Home has 5000 infantry and 40 tanks, Far 800
    // and 10.
    from.send_troops(&to, Army{.infantry = 300, .tank = 4});

    const auto r = country_report(world, to.id);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->arrivals.size(), 1u);
    const Arrival& a = r->arrivals.front();
    EXPECT_EQ(a.from, from.id);
    EXPECT_EQ(a.from_name, from.name);
    EXPECT_EQ(a.friendly, c.friendly);
    EXPECT_EQ(a.troops, (Army{300, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.days, c.days);
    ASSERT_TRUE(a.date);
    EXPECT_EQ(date_text(*a.date), date_text(*told_before));

    // Play the days and note the day the arrival is written.
    const std::string line =
        from.name + (c.friendly ? " troops reached " : " attacking ") + to.name;
    std::optional<Calendar> arrived;
    day& today = b.today();
    // The hook holds references to locals of this test, so the clock may only be stepped while
    // they live. Only the first matching line is kept.
    today.on_history = [&](std::string_view text) {
        if (text == line && !arrived) arrived = today.calendar();
    };
    Running clock(world.countries, today);
    // The bound lets a wave that never arrives fail the test instead of looping for ever. A case
    // of 35 days gets at most 38 steps.
    for (int n = 0; n < c.days + 3 && !arrived; ++n) clock.step();
    ASSERT_TRUE(arrived) << line;
    EXPECT_EQ(arrived->day_count, a.date->day_count);
    EXPECT_EQ(date_text(*arrived), date_text(*a.date));
}

INSTANTIATE_TEST_SUITE_P(
    Waves, ArrivalTest,
    ::testing::Values(
        // 500 pixels, 17 500 km at tech 50: 34 + 2 days of travel.
        ArrivalCase{"attack_far_off", [](Board& b) -> Country& { return b.home; },
                    [](Board& b) -> Country& { return b.enemy; }, nullptr, false, 35},
        // 50 pixels, 1750 km: 2 + 2.
        ArrivalCase{"move_to_an_ally", [](Board& b) -> Country& { return b.home; },
                    [](Board& b) -> Country& { return b.ally; }, nullptr, true, 3},
        // The same centre: the shortest travel, delivered the next day.
        ArrivalCase{"same_centre", [](Board& b) -> Country& { return b.home; },
                    [](Board& b) -> Country& { return b.twin; }, nullptr, false, 1},
        // A sender after its target in the daily order, at tech 100:
        // 900 pixels, 31 500 km, 31 + 2.
        ArrivalCase{"later_sender", [](Board& b) -> Country& { return b.far; },
                    [](Board& b) -> Country& { return b.home; }, nullptr, false, 32},
        ArrivalCase{"over_the_new_year", [](Board& b) -> Country& { return b.home; },
                    [](Board& b) -> Country& { return b.enemy; },
                    [](Board& b) {
                        // The date is set by hand, so month, length, day and name have to agree.
                        // 35 days from December 20 is January 24 of the next year.
                        day& today = b.today();
                        today.month = 12;
                        today.month_length = 31;
                        today.day_of_month = 20;
                        today.month_name = "December";
                        // Keeps the countries' own note of the month in step with the calendar
                        // just moved.
                        for (int i = today.first_country; i <= today.last_country; ++i)
                            b.tiny.world.countries[size_t(i)]->last_month = 12;
                    },
                    false, 35}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST(CountryReportTest, WavesAreListedSoonestFirstAndAStalledOneLast) {
    Board b;
    // 600 and 400 pixels, 25 235 km at tech 100: 25 + 2.
    b.far.send_troops(&b.enemy, Army{.infantry = 100});
    b.home.send_troops(&b.enemy, Army{.infantry = 200});  // 35 days
    // The Board gives Twin no infantry, so it needs some before it can send.
    b.twin.set_infantry(50);
    b.twin.send_troops(&b.enemy, Army{.infantry = 50});
    // A loaded game's odd slot: under way, yet past its mark.
    b.twin.move_days[0] = 1;
    b.ally.set_infantry(10);
    b.ally.send_troops(&b.home, Army{.infantry = 10});  // elsewhere: not listed

    const auto r = country_report(b.tiny.world, b.enemy.id);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->arrivals.size(), 3u);
    // Soonest first means 26 days, then 35, then the wave without a day. The order of the
    // countries would have put Home and Twin before Far.
    EXPECT_EQ(r->arrivals[0].from_name, "Far");
    EXPECT_EQ(r->arrivals[0].days, 26);
    EXPECT_EQ(r->arrivals[1].from_name, "Home");
    EXPECT_EQ(r->arrivals[1].days, 35);
    EXPECT_EQ(r->arrivals[2].from_name, "Twin");
    EXPECT_FALSE(r->arrivals[2].date);

    // Once delivered, a wave is no longer on its way.
    b.far.moving[0] = 0;
    EXPECT_EQ(country_report(b.tiny.world, b.enemy.id)->arrivals.size(), 2u);
}

TEST(CountryReportTest, TheDragTellsTheArrivalOnlyWhenAPlayerSends) {
    Board b;
    // Hands the doves back to the computer, so that the board has senders of both kinds.
    b.tiny.world.groups[TinyWorld::dove]->player = 0;
    const World& world = b.tiny.world;
    struct Case {
        uint8_t from, to;
        bool told;
    };
    // A day is told when a player's country is dragged onto another country, friend or foe.
    // Dropping it on itself or on the sea tells none.
    const Case cases[] = {
        {b.home.id, b.enemy.id, true},  {b.home.id, b.ally.id, true},
        {b.home.id, b.home.id, false},  {b.home.id, 1, false},
        {b.enemy.id, b.home.id, false},  // a computer's country sends nothing
        {0, b.enemy.id, false},
    };
    for (const Case& c : cases) {
        const DragLabels labels = drag_labels(world, c.from, c.to);
        ASSERT_EQ(labels.arrival.has_value(), c.told) << int(c.from) << " " << int(c.to);
        if (!c.told) continue;
        // Reached just for the told cases, where both indices name existing countries.
        const auto expected =
            send_arrival(world, world.countries[c.from].get(), world.countries[c.to].get());
        ASSERT_TRUE(expected);
        EXPECT_EQ(labels.arrival->day_count, expected->day_count);
    }
    // Home to Enemy: 35 days from January 1.
    EXPECT_EQ(date_text(*drag_labels(world, b.home.id, b.enemy.id).arrival), "February 5, 1970");
}

}  // namespace
}  // namespace kestrova
