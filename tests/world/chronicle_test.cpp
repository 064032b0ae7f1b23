#include "world/chronicle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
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

// The texts stay right across every fold and every giving back of room,
// over several blocks of texts and one text longer than a block.
TEST(ChronicleTest, TextsSurviveFolding) {
    const auto text_of = [](int32_t y) {
        const size_t length = y == 4500 ? Chronicle::text_block_bytes + 5 : size_t(y % 7) * 40;
        return std::string(length, char('a' + y % 26)) + std::to_string(y);
    };
    Chronicle chronicle;
    for (int32_t y = 1; y <= 5000; ++y) chronicle.record(dated(y, EventKind::attack), text_of(y));
    ASSERT_GE(chronicle.size(), size_t(Chronicle::kept_years));
    ASSERT_LE(chronicle.size(), size_t(Chronicle::kept_years + Chronicle::fold_batch_years));
    const auto oldest = int32_t(5001 - chronicle.size());
    EXPECT_EQ(chronicle.folded_years().back().year, oldest - 1);
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const int32_t y = chronicle.entry(i).event.year;
        ASSERT_EQ(y, oldest + int32_t(i));
        ASSERT_EQ(chronicle.text(i), text_of(y)) << "year " << y;
    }
}

// The rules write the same sentences again and again, between ones of their
// own, over several blocks of texts: each reads back as it was written.
TEST(ChronicleTest, RepeatedTextsReadBackAcrossBlocks) {
    const auto distinct = [](int32_t y) {
        return std::string(200, char('a' + y % 26)) + std::to_string(y);
    };
    const auto repeated = [](int32_t y) {
        return "held against its resistance " + std::to_string(y % 3);
    };
    Chronicle chronicle;
    for (int32_t y = 1; y <= 3000; ++y) {
        chronicle.record(dated(y, EventKind::attack), distinct(y));
        chronicle.record(dated(y, EventKind::resistance_attack), repeated(y));
        chronicle.record(dated(y, EventKind::too_weak), "");
    }
    ASSERT_EQ(chronicle.size() % 3, 0u);
    for (size_t i = 0; i < chronicle.size(); i += 3) {
        const int32_t y = chronicle.entry(i).event.year;
        ASSERT_EQ(chronicle.text(i), distinct(y)) << "year " << y;
        ASSERT_EQ(chronicle.text(i + 1), repeated(y)) << "year " << y;
        ASSERT_EQ(chronicle.text(i + 2), "") << "year " << y;
    }
}

// A copy outlives what it was copied from and goes on holding each sentence
// once in its own blocks.
TEST(ChronicleTest, ACopyGoesOnAloneWithTheSameTexts) {
    auto original = std::make_unique<Chronicle>();
    for (int32_t y = 1; y <= 50; ++y)
        original->record(dated(y, EventKind::attack), "sentence " + std::to_string(y % 4));
    Chronicle copy(*original);
    Chronicle assigned;
    assigned = *original;
    original.reset();
    for (Chronicle* c : {&copy, &assigned}) {
        for (int32_t y = 51; y <= 60; ++y)
            c->record(dated(y, EventKind::attack), "sentence " + std::to_string(y % 4));
        ASSERT_EQ(c->size(), 60u);
        for (size_t i = 0; i < c->size(); ++i)
            ASSERT_EQ(c->text(i), "sentence " + std::to_string((i + 1) % 4)) << i;
    }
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

// What the mailbox held beyond the recorded texts joins the chronicle; the
// recorded ones are not written twice.
TEST(ChronicleTest, TheMailboxesOwnLinesJoinTheChronicle) {
    day today(2066);
    today.next();
    const uint64_t seen = today.chronicle.recorded();
    today.add_history("Land conquered by Raider");
    today.add_event(dated(2066, EventKind::conquered), "Land conquered by Raider");
    today.add_event(dated(2066, EventKind::nuclear_strike), "");
    drain_history_into_chronicle(today, seen);
    EXPECT_EQ(today.history, day::history_empty);
    const Chronicle& c = today.chronicle;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c.text(0), "Land conquered by Raider");
    EXPECT_TRUE(c.entry(0).has_kind);
    EXPECT_EQ(c.text(2), "The day it all started...");
    EXPECT_FALSE(c.entry(2).has_kind);
    EXPECT_EQ(c.entry(2).event.day_of_month, 2);
    EXPECT_EQ(c.entry(2).event.year, 2066);
    // Nothing more waits: nothing more is written.
    drain_history_into_chronicle(today, c.recorded());
    EXPECT_EQ(c.size(), 3u);
}

}  // namespace
}  // namespace kestrova
