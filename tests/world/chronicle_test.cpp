#include "world/chronicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "world/day.h"

namespace kestrova {
namespace {

Event dated(int32_t year, EventKind kind) {
    Event e;
    e.year = year;
    e.month = 6;
    e.day_of_month = 15;
    e.kind = kind;
    return e;
}

// Entries of `per_year` a year from year 1 to `years`: how many stay whole,
// how many years are folded.
struct FoldCase {
    int32_t years;
    int per_year;
    int32_t kept_from;  // the oldest year still whole
    size_t folded_years;
};

TEST(ChronicleTest, YearsPastTheKeptOnesFoldInBatches) {
    const FoldCase cases[] = {
        // A batch folds once the oldest year is 1 010 back: 11 years at once.
        {1000, 2, 1, 0},   {1010, 1, 1, 0},
        {1011, 3, 12, 11}, {1021, 1, 12, 11},  // the next batch is not due yet
        {1022, 2, 23, 22}, {2500, 1, 1497, 1496},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE("years " + std::to_string(c.years));
        Chronicle chronicle;
        std::map<int32_t, std::array<uint32_t, event_kinds + 1>> counts;
        for (int32_t y = 1; y <= c.years; ++y)
            for (int k = 0; k < c.per_year; ++k) {
                const size_t kind = size_t(y + k) % (event_kinds + 1);
                if (kind == event_kinds)
                    chronicle.record_text(y, 6, 15, "old line");
                else
                    chronicle.record(dated(y, EventKind(kind)), "entry " + std::to_string(y));
                counts[y][kind] += 1;
            }
        EXPECT_EQ(chronicle.recorded(), uint64_t(c.years) * uint64_t(c.per_year));
        ASSERT_EQ(chronicle.size(), size_t(c.years - c.kept_from + 1) * size_t(c.per_year));
        EXPECT_EQ(chronicle.entry(0).event.year, c.kept_from);
        EXPECT_EQ(chronicle.text(0), chronicle.entry(0).has_kind
                                         ? "entry " + std::to_string(c.kept_from)
                                         : std::string("old line"));
        EXPECT_EQ(chronicle.text(chronicle.size() - 1), "entry " + std::to_string(c.years));
        ASSERT_EQ(chronicle.folded_years().size(), c.folded_years);
        for (size_t i = 0; i < c.folded_years; ++i) {
            const Chronicle::FoldedYear& row = chronicle.folded_years()[i];
            EXPECT_EQ(row.year, int32_t(i) + 1);
            EXPECT_EQ(row.counts, counts[row.year]) << "year " << row.year;
        }
    }
}

// The texts stay right across every fold and every giving back of room.
TEST(ChronicleTest, TextsSurviveFolding) {
    Chronicle chronicle;
    for (int32_t y = 1; y <= 5000; ++y)
        chronicle.record(dated(y, EventKind::attack),
                         std::string(size_t(y % 7), 'x') + std::to_string(y));
    ASSERT_GE(chronicle.size(), size_t(Chronicle::kept_years));
    ASSERT_LE(chronicle.size(), size_t(Chronicle::kept_years + Chronicle::fold_batch_years));
    const auto oldest = int32_t(5001 - chronicle.size());
    EXPECT_EQ(chronicle.folded_years().back().year, oldest - 1);
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const int32_t y = chronicle.entry(i).event.year;
        ASSERT_EQ(y, oldest + int32_t(i));
        ASSERT_EQ(chronicle.text(i), std::string(size_t(y % 7), 'x') + std::to_string(y));
    }
}

// A save's copy: the same log, however much of the original is folded and
// whatever the copy held before; it goes on as the original does.
TEST(ChronicleTest, ACopyHoldsTheSameLogAndGoesOnAlike) {
    const auto expect_same = [](const Chronicle& a, const Chronicle& b) {
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(a.recorded(), b.recorded());
        EXPECT_EQ(a.folded_years(), b.folded_years());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a.entry(i).event.year, b.entry(i).event.year) << i;
            ASSERT_EQ(a.entry(i).event.kind, b.entry(i).event.kind) << i;
            ASSERT_EQ(a.entry(i).has_kind, b.entry(i).has_kind) << i;
            ASSERT_EQ(a.text(i), b.text(i)) << i;
        }
    };
    Chronicle copy;
    for (int32_t i = 0; i < 300; ++i) copy.record(dated(9000 + i, EventKind::attack), "earlier");
    Chronicle original;
    // 1 000 years of two entries, then folded batches: the original holds
    // folded entries it has not given back at some of these lengths.
    for (const int32_t years : {3, 1000, 1011, 1016, 1027, 1500}) {
        SCOPED_TRACE("years " + std::to_string(years));
        for (auto y =
                 int32_t(original.size() ? original.entry(original.size() - 1).event.year + 1 : 1);
             y <= years; ++y) {
            original.record(dated(y, EventKind::attack), "attack of " + std::to_string(y));
            original.record_text(y, 3, 1, std::string(size_t(y % 5), 'l'));
        }
        original.copy_to(copy);
        expect_same(original, copy);
    }
    for (int32_t y = 1501; y <= 1520; ++y) {
        original.record(dated(y, EventKind::surrender), "later " + std::to_string(y));
        copy.record(dated(y, EventKind::surrender), "later " + std::to_string(y));
    }
    expect_same(original, copy);
}

TEST(ChronicleTest, ClearForgetsEverything) {
    Chronicle chronicle;
    for (int32_t y = 1; y <= 1100; ++y) chronicle.record(dated(y, EventKind::surrender), "s");
    chronicle.clear();
    EXPECT_EQ(chronicle.size(), 0u);
    EXPECT_EQ(chronicle.recorded(), 0u);
    EXPECT_TRUE(chronicle.folded_years().empty());
    chronicle.record(dated(7, EventKind::surrender), "again");
    ASSERT_EQ(chronicle.size(), 1u);
    EXPECT_EQ(chronicle.text(0), "again");
}

// The drain: the texts the mailbox holds without an event join the chronicle
// under the drain's date; the entries written with their event are there
// already and are not written twice, however the mailbox came to hold them.
TEST(ChronicleTest, TheDrainRecordsTheStartsLineUnderItsDateAndEmptiesTheMailbox) {
    day today(2066);
    today.next();
    drain_history_into_chronicle(today);
    EXPECT_EQ(today.history, day::history_empty);
    const Chronicle& c = today.chronicle;
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.text(0), "The day it all started...");
    EXPECT_FALSE(c.entry(0).has_kind);
    EXPECT_EQ(c.entry(0).event.year, 2066);
    EXPECT_EQ(c.entry(0).event.month, 1);
    EXPECT_EQ(c.entry(0).event.day_of_month, 2);
    // Nothing waits: nothing more is written.
    drain_history_into_chronicle(today);
    EXPECT_EQ(c.size(), 1u);
}

TEST(ChronicleTest, AnEntryWithItsEventIsRecordedOnceWhateverTheMailboxHolds) {
    day today(2066);
    drain_history_into_chronicle(today);
    today.add_history(dated(2066, EventKind::conquered), "Land conquered by Raider");
    today.add_event(dated(2066, EventKind::nuclear_strike), "");
    today.add_history("Raid in Land");
    EXPECT_EQ(today.history, "Land conquered by Raider\n\t\t\t\tRaid in Land");
    drain_history_into_chronicle(today);
    const Chronicle& c = today.chronicle;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c.text(1), "Land conquered by Raider");
    EXPECT_TRUE(c.entry(1).has_kind);
    EXPECT_EQ(c.entry(2).event.kind, EventKind::nuclear_strike);
    EXPECT_EQ(c.text(3), "Raid in Land");
    EXPECT_FALSE(c.entry(3).has_kind);

    // A mailbox as a saved game brings it back: its texts are the saved
    // log's already, even after the log was read since.
    today.history = "Land conquered by Raider";
    today.unrecorded.clear();
    drain_history_into_chronicle(today);
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(today.history, day::history_empty);
}

// A text is copied as it is; the empty mark itself is no report.
TEST(ChronicleTest, TheDrainCopiesTextsAsTheyAreAndNeverTheEmptyMark) {
    day today(2066);
    drain_history_into_chronicle(today);
    today.add_history("stop_it");
    today.add_history("");
    drain_history_into_chronicle(today);
    EXPECT_EQ(today.chronicle.size(), 1u);
    today.add_history("100% %s %d <b>");
    today.add_history("stop_it");
    drain_history_into_chronicle(today);
    ASSERT_EQ(today.chronicle.size(), 3u);
    EXPECT_EQ(today.chronicle.text(1), "100% %s %d <b>");
    EXPECT_EQ(today.chronicle.text(2), "stop_it");
}

// What waits for the chronicle is bounded as the mailbox is: the newest
// texts are kept.
TEST(ChronicleTest, WhatWaitsForTheDrainKeepsTheNewestTextsWithinTheMailboxsRoom) {
    day today(2066);
    const std::string entry(1000, 'x');
    for (int i = 0; i < 100; ++i) today.add_history(entry + std::to_string(i));
    size_t waiting = 0;
    for (const std::string& t : today.unrecorded) waiting += t.size();
    EXPECT_LE(waiting, day::history_capacity);
    drain_history_into_chronicle(today);
    const Chronicle& c = today.chronicle;
    ASSERT_GT(c.size(), 50u);
    EXPECT_LT(c.size(), 100u);
    EXPECT_EQ(c.text(c.size() - 1), entry + "99");
}

// However the chronicle is fed, it keeps within the bounds the save and the
// load share: a text is cut (never inside a UTF-8 sequence), the oldest years
// fold early past the entries' or the texts' bound, and the folded years
// fold two into one past theirs. Every entry stays counted.
struct BoundCase {
    const char* name;
    int64_t entries;
    int32_t per_year;     // entries a year
    size_t text_bytes;    // of each entry's text
    size_t most_entries;  // the chronicle's size may not pass this
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

class ChronicleBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(ChronicleBoundTest, StaysWithinItsBoundsAndCountsEveryEntry) {
    const BoundCase& c = GetParam();
    Chronicle chronicle;
    const std::string text(c.text_bytes, 't');
    size_t most = 0;
    for (int64_t i = 0; i < c.entries; ++i) {
        chronicle.record(dated(int32_t(i / c.per_year), EventKind::attack), text);
        most = std::max(most, chronicle.size());
    }
    EXPECT_LE(most, c.most_entries);
    EXPECT_LE(chronicle.folded_years().size(), Chronicle::max_folded_years);
    uint64_t text_total = 0, counted = chronicle.size();
    for (size_t i = 0; i < chronicle.size(); ++i) text_total += chronicle.text(i).size();
    EXPECT_LE(text_total, Chronicle::max_text_total);
    for (const auto& row : chronicle.folded_years())
        for (const uint32_t n : row.counts) counted += n;
    EXPECT_EQ(counted, uint64_t(c.entries));
    EXPECT_EQ(chronicle.recorded(), uint64_t(c.entries));
    // The newest entry is always whole.
    ASSERT_GT(chronicle.size(), 0u);
    EXPECT_EQ(chronicle.text(chronicle.size() - 1).size(),
              std::min(c.text_bytes, Chronicle::max_text_bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChronicleBoundTest,
    testing::Values(
        BoundCase{"MoreEntriesThanKept", int64_t(Chronicle::max_entries) + 20000, 100000, 1,
                  Chronicle::max_entries},
        BoundCase{"MoreTextThanKept", 9000, 1000, Chronicle::max_text_bytes,
                  Chronicle::max_text_total / Chronicle::max_text_bytes},
        BoundCase{"TextsLongerThanAnyTheRulesWrite", 3, 1, 100000, 3},
        BoundCase{"MoreFoldedYearsThanKept", int64_t(Chronicle::max_folded_years) + 5000, 1, 0,
                  size_t(Chronicle::kept_years + Chronicle::fold_batch_years)}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(ChronicleTest, ALongTextIsCutBetweenCharacters) {
    Chronicle chronicle;
    std::string text(Chronicle::max_text_bytes - 1, 'a');
    text += "\xc3\xa9tait";  // a two-byte character across the bound
    chronicle.record(dated(2066, EventKind::attack), text);
    EXPECT_EQ(chronicle.text(0), std::string(Chronicle::max_text_bytes - 1, 'a'));
}

}  // namespace
}  // namespace kestrova
