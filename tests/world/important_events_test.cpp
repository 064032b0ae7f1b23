/*
 * Tables of cases check how a player's log is cut down to its weightiest entries and how long a
 * war lasted on the game's calendar. Each ranking case builds a fresh Chronicle from its events,
 * asks important_events for at most n entries on behalf of group `me`, and compares the returned
 * log positions, so both the choice and the order count. Each length case passes two dates to
 * war_length and compares the years, months and days. The cases share no state, so a row can be
 * added or moved without touching the others.
 */
#include "world/important_events.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/dated_event.h"

namespace kestrova {
namespace {

constexpr uint8_t me = 3, foe = 5, third = 7;

using testing::dated_event;

struct RankCase {
    // Also the suffix of the generated test's name, so it must be unique in its table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::vector<Event> log;  // recorded in this order, entry i is log[i]
    size_t n;
    // Log positions in ranked order: {1, 0, 2} puts the second recorded entry first.
    std::vector<size_t> expected;
};

// GoogleTest finds this by the argument's type and prints the name when a case fails; without it
// the report would show the struct's raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportantEventsTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(ImportantEventsTest, RanksThePlayersEvents) {
    const RankCase& c = GetParam();
    Chronicle chronicle;
    // The entries carry the same text, so a ranking can come from the events' fields and the log's
    // order alone.
    for (const Event& e : c.log) chronicle.record(e, "text");
    EXPECT_EQ(important_events(chronicle, me, c.n), c.expected);
}

using K = EventKind;

// Two ranks are at work, each sorted by date: conquests, liberations and eliminations, then the
// player's other events. In the second case the dates 2068, 2069 and 2070 give 1, 2, 0, and the
// revolution of 2066 still comes last. Its elimination involves `third` and `foe` alone, yet it is
// listed, unlike a conquest between them. The cut at n falls after the ranking: in
// TheRestFillsWhatIsLeft the June conquest takes the first of two places, and the April sending,
// entry 1, beats the May attack, entry 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportantEventsTest,
    ::testing::Values(RankCase{"ConquestsBeforeEarlierRoutine",
                               {dated_event(2066, 1, 5, K::troops_sent, me, foe),
                                dated_event(2067, 3, 1, K::conquered, foe, me),
                                dated_event(2066, 2, 1, K::attack, me, foe)},
                               10,
                               {1, 0, 2}},
                      RankCase{"LossesAndEliminationsRankFirstByDate",
                               {dated_event(2070, 1, 1, K::group_eliminated, third, foe),
                                dated_event(2068, 1, 1, K::conquered, me, foe),
                                dated_event(2069, 6, 2, K::liberated, me),
                                dated_event(2066, 1, 2, K::revolution, me)},
                               10,
                               {1, 2, 0, 3}},
                      RankCase{"OtherGroupsAffairsAreLeftOut",
                               {dated_event(2066, 1, 2, K::conquered, foe, third),
                                dated_event(2066, 1, 3, K::troops_sent, foe, third),
                                dated_event(2066, 1, 4, K::revolution, third),
                                dated_event(2066, 1, 5, K::surrender, me)},
                               10,
                               {3}},
                      // Liberated: `group` the occupant that loses it, `other_group` its people's.
                      RankCase{"ALiberationGainedOrLostRanksFirst",
                               {dated_event(2066, 1, 1, K::attack, me, foe),
                                dated_event(2066, 1, 2, K::liberated, foe, me),
                                dated_event(2066, 1, 3, K::liberated, me, third),
                                dated_event(2066, 1, 4, K::liberated, foe, third)},
                               10,
                               {1, 2, 0}},
                      RankCase{"CutAtNKeepingTheFirstRank",
                               {dated_event(2066, 1, 1, K::attack, me, foe),
                                dated_event(2066, 1, 2, K::conquered, foe, me),
                                dated_event(2066, 1, 3, K::conquered, foe, me),
                                dated_event(2066, 1, 4, K::conquered, me, foe)},
                               2,
                               {1, 2}},
                      RankCase{"TheRestFillsWhatIsLeft",
                               {dated_event(2066, 5, 1, K::attack, me, foe),
                                dated_event(2066, 4, 1, K::troops_sent, me, foe),
                                dated_event(2066, 6, 1, K::conquered, foe, me)},
                               2,
                               {2, 1}},
                      RankCase{"SameDayKeepsTheLogsOrder",
                               {dated_event(2066, 1, 2, K::conquered, foe, me),
                                dated_event(2066, 1, 2, K::conquered, third, me)},
                               10,
                               {0, 1}},
                      RankCase{"NothingAskedNothingGiven",
                               {dated_event(2066, 1, 2, K::conquered, foe, me)},
                               0,
                               {}},
                      RankCase{"EmptyLog", {}, 10, {}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

// record_text stores a line with no event kind, and such a line is passed over although its words
// tell of a conquest. It still takes a position in the log, so the answer is 1 and not 0.
TEST(ImportantEventsLinesTest, LinesWithoutAKindAreLeftOut) {
    Chronicle chronicle;
    chronicle.record_text(2066, 1, 1, "Portugal conquered by Spain");
    chronicle.record(dated_event(2066, 1, 2, K::conquered, foe, me), "Spain conquered by Portugal");
    EXPECT_EQ(important_events(chronicle, me, 10), std::vector<size_t>{1});
}

struct LengthCase {
    const char* name;
    int32_t y0, m0, d0, y1, m1, d1;
    WarLength expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class WarLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WarLengthTest, CountsOnTheGamesCalendar) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(war_length(c.y0, c.m0, c.d0, c.y1, c.m1, c.d1), c.expected);
}

// Whole years and months are counted first, and the days are what remains. From 20 November to 5
// January, one month reaches 20 December, then 11 days to the 31st and 5 more make 16. From
// INT32_MIN to INT32_MAX the years differ by 4294967295, which a signed 32-bit figure cannot hold.
// An end before its start gives zeros, not negative figures.
INSTANTIATE_TEST_SUITE_P(
    Table, WarLengthTest,
    ::testing::Values(LengthCase{"SameDay", 2066, 1, 1, 2066, 1, 1, {0, 0, 0}},
                      LengthCase{"DaysOnly", 2066, 1, 1, 2066, 1, 31, {0, 0, 30}},
                      LengthCase{"YearsMonthsDays", 2066, 1, 1, 2078, 4, 15, {12, 3, 14}},
                      // A month after 30 January is 28 February.
                      LengthCase{"ShortFebruary", 2066, 1, 30, 2066, 3, 1, {0, 1, 1}},
                      LengthCase{"OneYear", 2066, 1, 1, 2067, 1, 1, {1, 0, 0}},
                      LengthCase{
                          "BorrowsDecemberAcrossTheYear", 2066, 11, 20, 2067, 1, 5, {0, 1, 16}},
                      LengthCase{"EndBeforeStart", 2070, 1, 1, 2066, 1, 1, {0, 0, 0}},
                      // A loaded game's years may lie anywhere in 32 bits: no
                      // product or difference of them may overflow.
                      LengthCase{"CraftedYearNearTheTop",
                                 2066, 1, 1, 1999997934, 6, 3, {1999995868, 5, 2}},
                      LengthCase{"FromTheLowestYear",
                                 INT32_MIN, 1, 1, 2066, 1, 1, {int64_t(2066) - INT32_MIN, 0, 0}},
                      LengthCase{"TheWholeRange",
                                 INT32_MIN, 1, 1, INT32_MAX, 12, 31, {int64_t(UINT32_MAX), 11, 30}},
                      LengthCase{"EndBeforeTheLowestStart",
                                 INT32_MAX, 1, 1, INT32_MIN, 1, 1, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
