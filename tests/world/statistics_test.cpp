#include "world/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "world/day.h"

namespace kestrova {
namespace {

// A month of the given groups, each with conquests = the month's number and
// one battle, countries = the year's last two digits.
MonthFigures month_of(int32_t year, int month, std::vector<uint8_t> groups) {
    MonthFigures m;
    m.year = year;
    m.month = int8_t(month);
    for (const uint8_t g : groups) {
        GroupStanding s;
        s.group = g;
        s.countries = year % 100;
        s.conquests = month;
        s.battles = 1;
        m.groups.push_back(s);
    }
    return m;
}

const GroupStanding* standing(const MonthFigures& row, uint8_t group) {
    for (const GroupStanding& g : row.groups)
        if (g.group == group) return &g;
    return nullptr;
}

// 1230 months from January 2000 to June 2102: the newest 1200 (July 2002
// on) stay monthly, the 30 before fold into one row for each of 2000, 2001
// and 2002 (its first half).
TEST(StatisticsTest, MonthsOlderThanTheMonthlySpanFoldIntoOneRowAYear) {
    Statistics stats;
    for (int n = 0; n < 1230; ++n) stats.add_month(month_of(2000 + n / 12, n % 12 + 1, {0, 3}));

    ASSERT_EQ(stats.monthly().size(), 1200u);
    EXPECT_EQ(stats.monthly().front().year, 2002);
    EXPECT_EQ(stats.monthly().front().month, 7);
    EXPECT_EQ(stats.monthly().back().year, 2102);
    EXPECT_EQ(stats.monthly().back().month, 6);

    struct Year {
        int32_t year;
        int8_t last_month;
        int32_t conquests, battles;
    };
    const std::vector<Year> expected = {
        {2000, 12, 78, 12},  // 1 + 2 + ... + 12
        {2001, 12, 78, 12},
        {2002, 6, 21, 6},  // 1 + ... + 6
    };
    ASSERT_EQ(stats.yearly().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MonthFigures& row = stats.yearly()[i];
        SCOPED_TRACE(expected[i].year);
        EXPECT_EQ(row.year, expected[i].year);
        EXPECT_EQ(row.month, expected[i].last_month);
        ASSERT_EQ(row.groups.size(), 2u);
        for (const GroupStanding& g : row.groups) {
            EXPECT_EQ(g.conquests, expected[i].conquests);
            EXPECT_EQ(g.battles, expected[i].battles);
            // The standing is the year's last month's.
            EXPECT_EQ(g.countries, expected[i].year % 100);
        }
    }
}

// A group out of use before its year ended still has that year's counts.
TEST(StatisticsTest, AGroupGoneWithinAYearKeepsItsCountsInTheYearsRow) {
    Statistics stats;
    stats.add_month(month_of(1900, 1, {1, 2, 5}));  // group 5 conquers once...
    stats.add_month(month_of(1900, 2, {1, 2}));     // ...then is gone
    for (int n = 0; n < 1200; ++n)
        stats.add_month(month_of(1900 + (n + 2) / 12, (n + 2) % 12 + 1, {1}));

    ASSERT_EQ(stats.yearly().size(), 1u);
    const MonthFigures& year = stats.yearly()[0];
    EXPECT_EQ(year.year, 1900);
    EXPECT_EQ(year.month, 2);
    ASSERT_EQ(year.groups.size(), 3u);
    EXPECT_EQ(year.groups[0].group, 1);
    EXPECT_EQ(year.groups[1].group, 2);
    EXPECT_EQ(year.groups[2].group, 5);
    EXPECT_EQ(standing(year, 1)->conquests, 3);
    EXPECT_EQ(standing(year, 2)->battles, 2);
    const GroupStanding* gone = standing(year, 5);
    EXPECT_EQ(gone->conquests, 1);
    EXPECT_EQ(gone->battles, 1);
    EXPECT_EQ(gone->countries, 0);  // nothing held at the year's end
}

// However long the game, the older rows are one a year for the newest
// 1 000 years, one a decade for the newest 10 000, then spaced by a power of
// ten so that no more than 900 are left: the rows stay within their bound,
// in order, and every count is kept.
struct LongGameCase {
    const char* name;
    int32_t first_year;
    int64_t step;  // years between the rows restored
    int64_t rows;
};

void PrintTo(const LongGameCase& c, std::ostream* os) {
    *os << c.name;
}

class LongGameTest : public testing::TestWithParam<LongGameCase> {};

TEST_P(LongGameTest, TheOlderRowsFoldByAgeAndKeepEveryCount) {
    const LongGameCase& c = GetParam();
    std::vector<MonthFigures> yearly;
    int64_t battles = 0;
    for (int64_t r = 0; r < c.rows; ++r) {
        yearly.push_back(month_of(int32_t(c.first_year + r * c.step), 12, {0, 7}));
        battles += 2;
    }
    const int32_t newest = yearly.back().year;
    Statistics stats;
    stats.restore(std::move(yearly), {});
    const auto& rows = stats.yearly();
    ASSERT_LE(rows.size(), Statistics::max_older_rows);
    int64_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const GroupStanding& g : rows[i].groups) kept += g.battles;
        if (i > 0) {
            ASSERT_LT(rows[i - 1].year, rows[i].year);
        }
    }
    EXPECT_EQ(kept, battles);
    EXPECT_EQ(rows.back().year, newest);
    // Within the newest 1 000 years each row restored is still its own.
    const auto recent = std::count_if(rows.begin(), rows.end(), [&](const MonthFigures& m) {
        return int64_t(newest) - m.year < Statistics::kept_yearly_years;
    });
    EXPECT_EQ(recent, std::min<int64_t>(c.rows, (Statistics::kept_yearly_years - 1) / c.step + 1));
    // From 1 000 to 10 000 years back, at most one row a decade.
    for (size_t i = 1; i < rows.size(); ++i) {
        const int64_t age = int64_t(newest) - rows[i].year;
        if (age >= Statistics::kept_yearly_years && age < Statistics::kept_decade_years) {
            const auto decade = [](int64_t y) { return y >= 0 ? y / 10 : -((-y + 9) / 10); };
            EXPECT_NE(decade(rows[i - 1].year), decade(rows[i].year))
                << rows[i - 1].year << " and " << rows[i].year;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LongGameTest,
    testing::Values(LongGameCase{"AThousandYears", 2066, 1, 1000},
                    LongGameCase{"TwelveThousandYears", 2066, 1, 12000},
                    LongGameCase{"NinetyThousandYears", 2066, 1, 90000},
                    LongGameCase{"AMillionYearsEveryCentury", 2066, 100, 10000},
                    LongGameCase{"TheWhole32BitsEveryMillionYears", INT32_MIN, 1000000, 4294},
                    LongGameCase{"BeforeYearZero", -50000, 3, 30000}),
    [](const testing::TestParamInfo<LongGameCase>& info) { return std::string(info.param.name); });

// Month by month, as a game records them: the rows stay within their bound
// year after year, and the older ones keep every count.
TEST(StatisticsTest, ElevenThousandYearsMonthByMonthKeepEveryCount) {
    Statistics stats;
    size_t most = 0;
    for (int32_t n = 0; n < 11000 * 12; ++n) {
        stats.add_month(month_of(2066 + n / 12, n % 12 + 1, {1}));
        most = std::max(most, stats.yearly().size());
    }
    EXPECT_LE(most, Statistics::max_older_rows);
    // Newest 13065, monthly from 12966: 900 years (11066 to 12965), 901
    // decades (3066-69 to 12060-65) and 11 centuries (2066-99 to 3000-65).
    EXPECT_EQ(stats.yearly().size(), 900u + 901u + 11u);
    int64_t battles = 0;
    for (const auto* part : {&stats.yearly(), &stats.monthly()})
        for (const MonthFigures& row : *part) battles += row.groups[0].battles;
    EXPECT_EQ(battles, 11000 * 12);
}

// Which count an event adds to, and for which group.
TEST(EventTallyTest, EachKindCountsForItsGroup) {
    struct Case {
        EventKind kind;
        uint8_t group, other_group;
        int conquests_of_group, conquests_of_other;
        int battles_of_group, battles_of_other;
        int revolutions_of_group;
    };
    const std::vector<Case> cases = {
        {EventKind::attack, 1, 2, 0, 0, 1, 1, 0},
        {EventKind::resistance_attack, 1, no_index, 0, 0, 1, 0, 0},
        {EventKind::conquered, 1, 2, 0, 1, 0, 0, 0},
        {EventKind::revolution, 1, no_index, 0, 0, 0, 0, 1},
        {EventKind::troops_sent, 1, 2, 0, 0, 0, 0, 0},
        {EventKind::troops_reached, 1, 1, 0, 0, 0, 0, 0},
        {EventKind::attack_blocked, 1, 2, 0, 0, 0, 0, 0},
        {EventKind::liberated, 1, 2, 0, 0, 0, 0, 0},
        {EventKind::attack_repelled, 1, 2, 0, 0, 0, 0, 0},
        {EventKind::surrender, 1, 2, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(event_kind_name(c.kind)));
        EventTally tally;
        Event e;
        e.kind = c.kind;
        e.group = c.group;
        e.other_group = c.other_group;
        tally.count(e);
        EXPECT_EQ(tally.conquests[c.group], c.conquests_of_group);
        EXPECT_EQ(tally.battles[c.group], c.battles_of_group);
        EXPECT_EQ(tally.revolutions[c.group], c.revolutions_of_group);
        if (c.other_group != no_index && c.other_group != c.group) {
            EXPECT_EQ(tally.conquests[c.other_group], c.conquests_of_other);
            EXPECT_EQ(tally.battles[c.other_group], c.battles_of_other);
        }
        // Nothing is ever counted for "no group".
        EXPECT_EQ(tally.battles[no_index], 0);
        EXPECT_EQ(tally.empty(),
                  c.conquests_of_other + c.battles_of_group + c.revolutions_of_group == 0);
    }
}

TEST(EventTallyTest, TheMailboxCountsOnlyWhileRecordingAndStillTellsTheListener) {
    day today(2066);
    int heard = 0;
    today.on_event = [&](const Event&, std::string_view) { heard += 1; };
    Event revolution;
    revolution.kind = EventKind::revolution;
    revolution.group = 4;

    today.add_event(revolution, "Revolution in Peru! New government installed!");
    EXPECT_EQ(today.month_tally.revolutions[4], 1);
    EXPECT_EQ(today.chronicle.size(), 1u);

    today.recording = false;
    today.add_event(revolution, "Revolution in Peru! New government installed!");
    EXPECT_EQ(today.month_tally.revolutions[4], 1);
    EXPECT_EQ(today.chronicle.size(), 1u);
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace kestrova
