// The saved game's statistics: kept whole, small, and checked on load.
#include "world/statistics_archive.h"
#include "world/compressed_bytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "save/save_support.h"
#include "support/tiny_world.h"
#include "world/game_archive.h"
#include "world/message_codec.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// A tiny world that saves and loads, dated `year`, with groups in slots 0
// to groups - 1 (the figures may name only groups the game has).
void ready_to_save(TinyWorld& tiny, int32_t year, int groups = 5) {
    // Two countries under different groups give the game something to archive.
    tiny.add("A", TinyWorld::hawk);
    tiny.add("B", TinyWorld::dove);
    day& today = tiny.world.today;
    // Adds only the groups still missing above those the countries brought, so no slot is filled
    // twice.
    for (int g = today.last_group + 1; g < groups; ++g)
        tiny.world.add_group(0, "Group " + std::to_string(g), uint8_t(g), {10, 20, 30, 0},
                             TinyWorld::calm, "");
    // Only ever raised: with groups at 1, a last_group of 3 would stay 3.
    today.last_group = uint8_t(std::max<int>(today.last_group, groups - 1));
    today.start_year = 2066;
    // The three fields must agree: for 2070 the game is 4 years past its start in 2066. Month and
    // day stay as TinyWorld set them.
    today.years = year - 2066;
    today.year = year;
}

// Figures that change from month to month as a game's do (so that they do
// not compress to nothing), each within its bounds.
GroupStanding generated_standing(uint8_t group, uint64_t& seed) {
    // A linear congruential step that wraps at 64 bits. The low bits of such a sequence repeat
    // soonest, so the upper 31 are used. The result is below range, which must not be 0, and seed
    // is changed for the caller, so the next standing carries on the sequence.
    const auto next = [&](uint64_t range) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return (seed >> 33) % range;
    };
    GroupStanding g;
    g.group = group;
    // At least one country, since the load refuses people, and a mean tech above 0, in a group
    // without any.
    g.countries = int32_t(1 + next(40));
    g.population = 1000000 + next(4000000000u);
    g.power_share = float(next(10000)) / 100.0f;
    // A braced list is evaluated from left to right, so the same seed gives the same army with any
    // compiler.
    g.army = Army{int64_t(next(90000000)), int32_t(next(100000)), int32_t(next(500)),
                  int32_t(next(20000)),    int32_t(next(3000)),   int32_t(next(50)),
                  int32_t(next(9000))};
    // From -20000000 to 79999999, so that debts are saved too.
    g.money = int64_t(next(100000000)) - 20000000;
    // The bound grows with the countries, 32767 for each: with 3 of them the figure stays below
    // 98301, the most the load accepts.
    g.gnp = int64_t(next(uint64_t(g.countries) * 32767));
    g.mean_tech = 5 + double(next(9500)) / 100.0;
    g.conquests = int32_t(next(4));
    g.battles = int32_t(next(30));
    g.revolutions = int32_t(next(2));
    return g;
}

// Feeds the months in order of time, as a game would, and lets add_month fold the older ones. The
// seed is fixed, so equal arguments give equal statistics.
Statistics generated(int32_t first_year, int32_t years, int groups) {
    Statistics stats;
    uint64_t seed = 7;
    for (int32_t y = 0; y < years; ++y)
        for (int m = 1; m <= 12; ++m) {
            MonthFigures month;
            month.year = first_year + y;
            month.month = int8_t(m);
            for (int g = 0; g < groups; ++g)
                month.groups.push_back(generated_standing(uint8_t(g), seed));
            stats.add_month(std::move(month));
        }
    return stats;
}

TEST(StatisticsArchiveTest, TenThousandYearsOfTenGroupsSaveUnderTenMegabytesAndLoadBackEqual) {
    TinyWorld tiny;
    // 10000 years from 2066 end with December 12065, so a game dated 12066 is later than its
    // newest row, as the load demands.
    ready_to_save(tiny, 12066, 10);
    day& today = tiny.world.today;
    today.statistics = generated(2066, 10000, 10);
    // The last 100 years, 11966 to 12065, are still held month by month; the 9900 before them are
    // in the yearly rows.
    ASSERT_EQ(today.statistics.monthly().size(), 1200u);
    // 900 rows a year, then 901 a decade (2066 to 2069 the first).
    ASSERT_EQ(today.statistics.yearly().size(), 1801u);
    // generated fills the statistics only. The running month's tally is set by hand, one figure of
    // each kind in different groups, so that a mix-up of kinds or groups would show.
    today.month_tally.conquests[1] = 3;
    today.month_tally.battles[2] = 11;
    today.month_tally.revolutions[0] = 1;

    std::string error;
    const auto bytes = save_game_bytes(tiny.world, error);
    ASSERT_TRUE(bytes) << error;
    // The limit is 10 times 2 to the 20th, or 10485760 bytes.
    EXPECT_LT(bytes->size(), size_t(10) << 20);
    std::cout << "10 000 years of 10 groups: a save of " << bytes->size() << " bytes\n";

    TinyWorld other;

    // Loads into a fresh world, so the figures compared below can have come from the bytes alone.
    ASSERT_TRUE(load_game_bytes(*bytes, other.world, error)) << error;
    EXPECT_TRUE(other.world.today.statistics == today.statistics);
    EXPECT_TRUE(other.world.today.month_tally == today.month_tally);
}

// Past 11 000 years a game of 64 groups kept more yearly rows than a save
// holds, and its save failed without a reason: the older rows now fold by
// decades and centuries, and the save loads back equal.
TEST(StatisticsArchiveTest, TwelveThousandYearsOfSixtyFourGroupsSaveAndLoadBackEqual) {
    TinyWorld tiny;
    // 12000 years from 2066 end with 14065, one year before the game's date.
    ready_to_save(tiny, 14066, 64);
    day& today = tiny.world.today;
    today.statistics = generated(2066, 12000, 64);
    // The older rows stay within their bound however long the game; without it the save would
    // outgrow what a load accepts.
    EXPECT_LE(today.statistics.yearly().size(), Statistics::max_older_rows);
    std::string error;
    const auto bytes = save_game_bytes(tiny.world, error);
    ASSERT_TRUE(bytes) << "the reason: \"" << error << "\"";
    std::cout << "12 000 years of 64 groups: a save of " << bytes->size() << " bytes\n";
    TinyWorld other;
    ASSERT_TRUE(load_game_bytes(*bytes, other.world, error)) << error;
    EXPECT_TRUE(other.world.today.statistics == today.statistics);
}

// Whatever keeps a game from being saved is said.
TEST(StatisticsArchiveTest, AGameThatCannotBeSavedSaysWhy) {
    TinyWorld tiny;
    ready_to_save(tiny, 2070);
    // One byte more than a field may hold, which makes just this country impossible to archive.
    tiny.world.countries[2]->name.assign(max_field_bytes + 1, 'n');
    std::string error;
    EXPECT_FALSE(save_game_bytes(tiny.world, error));
    // Compared whole, not searched: the message must name the slot that failed.
    EXPECT_EQ(error, "country.2 could not be archived");
}

// Saves of games without figures yet, and older saves, have no field: such
// a game's figures start anew at the load.
TEST(StatisticsArchiveTest, WithoutTheFieldAGamesStatisticsStartAnew) {
    TinyWorld tiny;
    ready_to_save(tiny, 2070);
    std::string error;
    // Archives to a message and restores from it without going through bytes, so the missing field
    // can be looked at directly.
    const auto game = archive_game(tiny.world);
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->fields.count("statistics"));

    TinyWorld other;
    // The target starts with figures of its own; a restore that merely skipped the missing field
    // would leave them in the new game.
    other.world.today.statistics = generated(1990, 2, 3);
    other.world.today.month_tally.battles[1] = 4;

    ASSERT_TRUE(restore_game(*game, other.world, error)) << error;
    EXPECT_TRUE(other.world.today.statistics.empty());
    EXPECT_TRUE(other.world.today.month_tally.empty());
}

// What a bad field is made of: the figures before packing, the packed bytes
// before compression, or the field's bytes themselves.
struct BadCase {
    // Also becomes part of the test's name, so it must differ from the others even after its
    // spaces turn into underscores.
    const char* name;
    std::function<void(std::vector<MonthFigures>& yearly, std::vector<MonthFigures>& monthly,
                       EventTally& tally)>
        figures;
    // Gets the packed bytes after decompression; they are compressed again afterwards with a fresh
    // length, so only the figures are at fault.
    std::function<void(std::vector<uint8_t>& raw)> raw;
    std::function<void(Message::Bytes& field)> field;
    // A piece of the expected message, searched for and not compared whole, so it may leave out
    // the start or the end.
    const char* fault;
};

// The field starts with the length of the unpacked bytes, low byte first, and the compressed bytes
// follow: 10 27 00 00 in hex means 10000. The field must hold at least these four bytes.
std::vector<uint8_t> inflate(const Message::Bytes& field) {
    const uint32_t raw = uint32_t(field[0]) | uint32_t(field[1]) << 8 | uint32_t(field[2]) << 16 |
                         uint32_t(field[3]) << 24;
    std::vector<uint8_t> out(raw);
    EXPECT_EQ(uncompress_exact(std::span(field).subspan(4), raw, out.data()).fault,
              Uncompressed::Fault::none);
    return out;
}

// The reverse of inflate. compress_fast leaves four bytes free at the front, and the length of raw
// is written there, so a changed raw still gets a length that matches.
Message::Bytes deflate(const std::vector<uint8_t>& raw) {
    auto out = compress_fast(raw, 4);
    EXPECT_TRUE(out.has_value());
    if (!out) return {};
    for (size_t i = 0; i < 4; ++i) (*out)[i] = uint8_t(raw.size() >> (8 * i));
    return *out;
}

// Writes over four bytes in place, low byte first; at + 4 must not pass the end. The cases use it
// on the count of yearly rows, which follows the format byte and so starts at byte 1.
void set_u32(std::vector<uint8_t>& raw, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) raw[at + i] = uint8_t(v >> (8 * i));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using Rows = std::vector<MonthFigures>;
// The standing of group 0 in January 1999, by reference, so a case changes the row itself.
GroupStanding& first(Rows& monthly) {
    return monthly[0].groups[0];
}

// The expected messages depend on the figures the test builds: yearly rows for 1997 and 1998,
// monthly rows for January to March 1999, groups 0 and 4 in each, and a tally for the same two
// groups. Changing those means changing the messages here. Each case sets one of the three
// functions and leaves the others empty. The list is built once and handed out by reference.
const std::vector<BadCase>& bad_cases() {
    static const std::vector<BadCase> cases = {
        {"month 13",
         [](Rows&, Rows& m, EventTally&) { m[1].month = 13; },
         {},
         {},
         "monthly row 1 (1999-13): month 13 is outside 1..12"},
        {"month 0",
         [](Rows&, Rows& m, EventTally&) { m[0].month = 0; },
         {},
         {},
         "month 0 is outside 1..12"},
        {"months out of order",
         [](Rows&, Rows& m, EventTally&) { std::swap(m[0], m[1]); },
         {},
         {},
         "monthly row 1 (1999-1) is not later than the row before it"},
        {"a month twice",
         [](Rows&, Rows& m, EventTally&) { m[2] = m[1]; },
         {},
         {},
         "monthly row 2 (1999-2) is not later"},
        {"years out of order",
         [](Rows& y, Rows&, EventTally&) { y[1].year = y[0].year; },
         {},
         {},
         "yearly row 1 (1997-12) is not later"},
        {"a year after the months",
         [](Rows& y, Rows& m, EventTally&) { y.back().year = m.front().year + 1; },
         {},
         {},
         "yearly row 1 (2000) comes after monthly row 0"},
        {"a month after the game's day",
         [](Rows&, Rows& m, EventTally&) { m[2].year = 2071; },
         {},
         {},
         "monthly row 2 (2071-3) is dated after the game's day"},
        {"a month of the game's day before its end",
         [](Rows&, Rows& m, EventTally&) {
             // The tiny world's day lies in January 2070 and is not the month's last, so a row for
             // that month is too early, though its date is not after the game's.
             m[2].year = 2070;
             m[2].month = 1;
         },
         {},
         {},
         "monthly row 2 (2070-1) is dated in the game's month, which has not ended"},
        {"groups out of order",
         [](Rows&, Rows& m, EventTally&) { std::swap(m[0].groups[0], m[0].groups[1]); },
         {},
         {},
         "monthly row 0 (1999-1): group 0 does not follow group 4"},
        {"a group twice",
         [](Rows&, Rows& m, EventTally&) { m[0].groups[1].group = 0; },
         {},
         {},
         "group 0 does not follow group 0"},
        {"power share NaN",
         [](Rows&, Rows& m, EventTally&) { first(m).power_share = float(nan); },
         {},
         {},
         "monthly row 0 (1999-1), group 0: power_share"},
        {"power share above 100",
         [](Rows&, Rows& m, EventTally&) { first(m).power_share = 100.5f; },
         {},
         {},
         "power_share 100.500000 is not a number within 0..100"},
        {"mean tech infinite",
         [](Rows&, Rows& m, EventTally&) { first(m).mean_tech = inf; },
         {},
         {},
         "mean_tech inf is not a number within 5..100"},
        {"mean tech below any country's",
         [](Rows&, Rows& m, EventTally&) { first(m).mean_tech = 4; },
         {},
         {},
         "mean_tech 4 is not a number within 5..100"},
        {"mean tech of no country",
         [](Rows&, Rows& m, EventTally&) {
             // An empty standing has no countries, which narrows the range of its mean tech to 0
             // alone.
             first(m) = GroupStanding{};
             first(m).mean_tech = 50;
         },
         {},
         {},
         "mean_tech 50 is not a number within 0..0"},
        {"countries below 0",
         [](Rows&, Rows& m, EventTally&) { first(m).countries = -1; },
         {},
         {},
         "countries -1 is not a number within 0..256"},
        {"more countries than the table",
         [](Rows&, Rows& m, EventTally&) { first(m).countries = 257; },
         {},
         {},
         "countries 257"},
        {"people in no country",
         [](Rows&, Rows& m, EventTally&) {
             // Starts from an empty standing so that the people are its only fault.
             first(m) = GroupStanding{};
             first(m).population = 5;
         },
         {},
         {},
         "population 5 in no country"},
        {"infantry below 0",
         [](Rows&, Rows& m, EventTally&) { first(m).army.infantry = -1; },
         {},
         {},
         "infantry -1"},
        {"more infantry than its countries hold",
         [](Rows&, Rows& m, EventTally&) {
             // The bound is INT32_MAX for each country: 2 times 2147483647 is 4294967294, and this
             // is one more.
             first(m).countries = 2;
             first(m).army.infantry = int64_t(2) * INT32_MAX + 1;
         },
         {},
         {},
         "infantry 4294967295 is not a number within 0..4294967294"},
        {"tanks below 0",
         [](Rows&, Rows& m, EventTally&) { first(m).army.tank = -3; },
         {},
         {},
         "tank -3"},
        {"nukes below 0",
         [](Rows&, Rows& m, EventTally&) { first(m).army.nuke = -3; },
         {},
         {},
         "nuke -3"},
        {"more money than its countries hold",
         [](Rows&, Rows& m, EventTally&) {
             // With a single country the bound is 2147483647, passed here by one.
             first(m).countries = 1;
             first(m).money = int64_t(INT32_MAX) + 1;
         },
         {},
         {},
         "money 2147483648"},
        {"gnp below 0", [](Rows&, Rows& m, EventTally&) { first(m).gnp = -1; }, {}, {}, "gnp -1"},
        {"more gnp than its countries make",
         [](Rows&, Rows& m, EventTally&) {
             // Three countries make 3 times 32767, or 98301, at most; this is 98302.
             first(m).countries = 3;
             first(m).gnp = 3 * 32767 + 1;
         },
         {},
         {},
         "gnp 98302 is not a number within 0..98301"},
        {"conquests below 0",
         [](Rows&, Rows& m, EventTally&) { first(m).conquests = -1; },
         {},
         {},
         "conquests -1"},
        {"battles below 0 in a year",
         [](Rows& y, Rows&, EventTally&) { y[0].groups[0].battles = -2; },
         {},
         {},
         "yearly row 0 (1997-12), group 0: battles -2"},
        {"more months than the monthly span",
         [](Rows&, Rows& m, EventTally&) {
             // 1201 months from January 1900 reach January 2000. They are in order, but the yearly
             // rows of 1997 and 1998 now come after the first of them, so the expected message
             // needs the count to be checked before the order.
             m.clear();
             for (int n = 0; n < 1201; ++n) {
                 MonthFigures row;
                 row.year = 1900 + n / 12;
                 row.month = int8_t(n % 12 + 1);
                 m.push_back(row);
             }
         },
         {},
         {},
         "1201 monthly rows, more than 1200"},
        {"a tally below 0",
         [](Rows&, Rows&, EventTally& t) { t.revolutions[4] = -1; },
         {},
         {},
         "the month's tally, entry 1, group 4: revolutions -1"},
        {"another format",
         {},
         [](std::vector<uint8_t>& raw) { raw[0] = 3; },
         {},
         "format 3 is neither 1 nor 2"},
        {"figures cut short",
         {},
         [](std::vector<uint8_t>& raw) { raw.pop_back(); },
         {},
         "the figures end inside the month's tally"},
        {"bytes after the tally",
         {},
         [](std::vector<uint8_t>& raw) { raw.push_back(0); },
         {},
         "1 bytes follow the tally"},
        {"a count of rows the bytes cannot hold",
         {},
         [](std::vector<uint8_t>& raw) { set_u32(raw, 1, 0xFFFFFFFFu); },
         {},
         "4294967295 yearly rows, more than 2802"},
        {"a count of rows within the bound the bytes cannot hold",
         {},
         [](std::vector<uint8_t>& raw) { set_u32(raw, 1, 2802); },
         {},
         "2802 yearly rows do not fit in the figures"},
        {"tally groups out of order",
         {},
         [](std::vector<uint8_t>& raw) {
             // The tally's two entries (groups 0 and 4, low byte first) are
             // the last 28 bytes.
             std::swap(raw[raw.size() - 28], raw[raw.size() - 14]);
         },
         {},
         "the month's tally, entry 1: group 0 does not follow group 4"},
        {"a length beyond the limit",
         {},
         {},
         [](Message::Bytes& f) { f[3] = 0x7F; },
         "its figures would take 2130"},
        {"a length the figures do not fill",
         {},
         {},
         [](Message::Bytes& f) { f[0] += 1; },
         "its compressed figures do not hold the"},
        {"damaged compressed figures",
         {},
         {},
         [](Message::Bytes& f) { f[5] ^= 0xFF; },
         "its compressed figures are damaged"},
        {"bytes after the compressed figures",
         {},
         {},
         [](Message::Bytes& f) { f.push_back(1); },
         "1 bytes follow its compressed figures"},
        {"too short for its length",
         {},
         {},
         [](Message::Bytes& f) { f.resize(3); },
         "it holds 3 bytes, too few for its length"},
    };
    return cases;
}

class BadStatisticsTest : public ::testing::TestWithParam<BadCase> {};

// GoogleTest finds this through the type's namespace and prints the case's name where it would
// otherwise print the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Each fault refuses the whole load, names the field and what is wrong, and
// leaves the world as it was.
TEST_P(BadStatisticsTest, RefusesTheLoadNamingTheFault) {
    const BadCase& c = GetParam();
    TinyWorld tiny;
    ready_to_save(tiny, 2070);
    Rows yearly(2), monthly(3);
    uint64_t seed = 3;
    const int32_t years[] = {1997, 1998};
    for (size_t i = 0; i < yearly.size(); ++i) {
        yearly[i].year = years[i];
        yearly[i].month = 12;
        // Group 0 before group 4, since the load wants groups in rising order. The seed runs on
        // from row to row, so the figures differ.
        yearly[i].groups = {generated_standing(0, seed), generated_standing(4, seed)};
    }
    for (size_t i = 0; i < monthly.size(); ++i) {
        monthly[i].year = 1999;
        monthly[i].month = int8_t(i + 1);
        monthly[i].groups = {generated_standing(0, seed), generated_standing(4, seed)};
    }
    EventTally tally;
    // The two groups give the tally two entries, numbered 0 and 1. That is why a fault in group 4
    // is reported as entry 1.
    tally.battles[0] = 2;
    tally.conquests[4] = 1;
    if (c.figures) c.figures(yearly, monthly, tally);
    // Packed as they are: restoring would fold rows of one year together.
    struct AsGiven : Statistics {
        // Sets the rows through the base's own members, in the order given and unchecked, so
        // faulty ones reach the packing.
        AsGiven(Rows y, Rows m) {
            yearly_ = std::move(y);
            monthly_ = std::move(m);
        }
    } stats(yearly, monthly);
    std::string why;
    // Packing does not judge the figures, so the faults get into the field and it is left to the
    // load to find them.
    auto field = pack_statistics(stats, tally, why);
    ASSERT_TRUE(field) << why;
    // Undoes the compression, lets the case change the bytes and packs them again.
    if (c.raw) {
        std::vector<uint8_t> raw = inflate(*field);
        c.raw(raw);
        *field = deflate(raw);
    }
    // The last stage changes the finished field, whose first four bytes are the length. Setting
    // byte 3 to 0x7F makes it at least 2130706432, hence the "2130" in that case's message.
    if (c.field) c.field(*field);

    auto game = archive_game(tiny.world);
    ASSERT_TRUE(game);
    // The tiny world has no figures of its own, so the archive has no such field until this one is
    // put in. It is flattened afterwards, so the message around the bad field is sound and the
    // fault has to be found in the field itself.
    game->fields["statistics"] = *field;
    const auto bytes = flatten(*game);
    ASSERT_TRUE(bytes);

    TinyWorld loaded;
    // Figures of its own, so that a load that cleared or replaced them before it failed would be
    // noticed.
    loaded.world.today.statistics = generated(1990, 1, 2);
    const Statistics before = loaded.world.today.statistics;
    std::string error;
    EXPECT_FALSE(load_game_bytes(*bytes, loaded.world, error));
    EXPECT_NE(error.find("statistics: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_TRUE(loaded.world.today.statistics == before);
    EXPECT_EQ(loaded.world.today.last_country, 1);  // no country came in
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStatisticsTest, ::testing::ValuesIn(bad_cases()),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "month
                             // 13" becomes month_13.
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The sound figures the bad cases start from load: each case's refusal is
// its own fault's.
TEST(StatisticsArchiveTest, TheBadCasesStartFromFiguresThatLoad) {
    TinyWorld tiny;
    ready_to_save(tiny, 2070);
    uint64_t seed = 3;
    Rows yearly(1), monthly(1);
    // Both rows are older than the game's start in 2066 and still load: only order and the game's
    // day limit the dates.
    yearly[0].year = 1997;
    yearly[0].month = 12;
    yearly[0].groups = {generated_standing(0, seed), generated_standing(4, seed)};
    monthly[0].year = 1999;
    monthly[0].month = 1;
    monthly[0].groups = yearly[0].groups;
    // Unlike the bad cases this goes through restore, which is harmless here as there is one row
    // of each kind and nothing to fold.
    tiny.world.today.statistics.restore(yearly, monthly);
    tiny.world.today.month_tally.battles[0] = 2;
    std::string error, log;
    const auto bytes = save_game_bytes(tiny.world, error);
    ASSERT_TRUE(bytes) << error;
    TinyWorld loaded;
    ASSERT_TRUE(load_game_bytes(*bytes, loaded.world, error)) << error;
    EXPECT_TRUE(loaded.world.today.statistics == tiny.world.today.statistics);
}

TEST(StatisticsArchiveTest, AFieldOfAnotherTypeIsRefused) {
    TinyWorld tiny;
    ready_to_save(tiny, 2070);
    auto game = archive_game(tiny.world);
    ASSERT_TRUE(game);
    // Takes the field's name with a number in place of bytes; the archive of a game without
    // figures has left that name free.
    game->add_int32("statistics", 1);
    TinyWorld loaded;
    std::string error;
    EXPECT_FALSE(restore_game(*game, loaded.world, error));
    EXPECT_NE(error.find("statistics is not of type bytes"), std::string::npos) << error;
}

// A month's row is taken on its last day, so a save of that day holds a row
// of its own month and loads; the game then plays on and its own saves load.
// The same row on an earlier day of the month would be taken twice: refused.
TEST(StatisticsArchiveTest, ARowOfTheGamesMonthLoadsOnlyOnceTheMonthEnded) {
    auto game = game_on_map(3);
    game->warp();
    game->start();
    day& today = game->world.today;
    // 40 days are longer than any month, so at least one month's end is passed; the loop then goes
    // on day by day to the next one.
    game->play(40, 1);
    while (today.day_of_month != today.month_length) game->play(1, 1);
    ASSERT_FALSE(today.statistics.monthly().empty());
    // Makes sure the newest row is of the month the game is still in, the case the rest of the
    // test depends on.
    ASSERT_EQ(today.statistics.monthly().back().month, today.month);
    std::string error;
    // One archive serves both halves: as it is for the load that succeeds, then with its day
    // changed for the one that is refused.
    auto game_message = archive_game(game->world);
    ASSERT_TRUE(game_message);

    auto loaded = game_on_map();
    ASSERT_TRUE(restore_game(*game_message, loaded->world, error)) << error;
    // Plays past the end of the next month. Had the loaded row been taken a second time, the rows
    // would no longer rise in date and the load below would fail.
    loaded->play(40, 1);
    auto bytes = save_game_bytes(loaded->world, error);
    ASSERT_TRUE(bytes) << error;
    auto again = game_on_map();
    EXPECT_TRUE(load_game_bytes(*bytes, again->world, error)) << error;

    // Sets the day back to the one before the month's last while the row stays, so the same row
    // now belongs to a month still running.
    game_message->add_int32("day.day_of_month", today.month_length - 1);
    auto refused = game_on_map();
    EXPECT_FALSE(restore_game(*game_message, refused->world, error));
    EXPECT_NE(error.find("is dated in the game's month, which has not ended"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace kestrova
