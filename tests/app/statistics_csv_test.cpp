/*
 * Checks the CSV text made from monthly group figures, from the quoting of one field up to whole
 * tables. The table tests fill a Statistics by hand, write it with the names of a tiny world and
 * parse the text again, so they compare fields, not raw lines. Only the empty table is compared as
 * text, which pins the column order that the numeric indexes in the other tests rely on.
 */
#include "app/statistics_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/csv_reader.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

TEST(StatisticsCsvTest, AFieldIsQuotedOnlyWhenItMustBe) {
    struct Case {
        std::string text, field;
    };
    // A comma, quote, line feed or carriage return forces quotes, and a quote inside is doubled: a
    // lone quote becomes four, two around it and two for itself.
    const std::vector<Case> cases = {
        {"Pacific Union", "Pacific Union"}, {"", ""},
        {"a,\"b\"", "\"a,\"\"b\"\"\""},     {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},   {"cr\r", "\"cr\r\""},
        {"it's; fine", "it's; fine"},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

// Groups named with every character CSV must quote read back as named, and
// every row has the header's fields.
TEST(StatisticsCsvTest, GroupNamesReadBackWhateverTheyHold) {
    TinyWorld tiny;
    const std::vector<std::string> names = {"a,\"b\"", "line\r\nbreak", "\"quoted\""};
    for (size_t g = 0; g < names.size(); ++g) tiny.world.groups[g]->name = names[g];

    Statistics stats;
    for (int month = 11; month <= 12; ++month) {
        MonthFigures m;
        m.year = 2066;
        m.month = int8_t(month);
        for (uint8_t g = 0; g < 3; ++g) {
            GroupStanding s;
            s.group = g;
            s.countries = month + g;
            // 33.25 is exact in a float and prints in full, while 61.0 / 3 has no finite decimal
            // form and so tests how many digits are written.
            s.power_share = 33.25f;
            s.mean_tech = 61.0 / 3;
            s.money = -5;
            m.groups.push_back(s);
        }
        stats.add_month(m);
    }
    const auto records = testing::read_csv(statistics_csv(stats, tiny.world));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u + 2 * 3);
    const std::vector<std::string>& header = records->front();
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[3], "group_name");
    for (size_t r = 1; r < records->size(); ++r) {
        const std::vector<std::string>& row = (*records)[r];
        ASSERT_EQ(row.size(), header.size()) << r;
        // Rows run by month, then by group: row 5 has g = 4 % 3 = 1 and, being past row 3, month
        // 12, so its countries are 12 + 1 = 13.
        const size_t g = (r - 1) % 3;
        EXPECT_EQ(row[0], "2066");
        EXPECT_EQ(row[1], r <= 3 ? "11" : "12");
        EXPECT_EQ(row[2], std::to_string(g));
        EXPECT_EQ(row[3], names[g]);
        EXPECT_EQ(row[4], std::to_string((r <= 3 ? 11 : 12) + g));
        EXPECT_EQ(row[6], "33.25");
        // Shortest text that reads back to the very number.
        EXPECT_EQ(std::stod(row[16]), 61.0 / 3);
        EXPECT_EQ(row[14], "-5");
    }
}

// A group the editor deleted keeps its name in the figures recorded before;
// a reference the game does not keep names no one.
TEST(StatisticsCsvTest, ADeletedGroupsRowsKeepItsName) {
    TinyWorld tiny;
    tiny.world.today.retired_groups.push_back({"Old Union", {1, 2, 3, 0}});
    MonthFigures m;
    m.year = 2066;
    m.month = 1;
    // References from retired_group_base on index retired_groups: 256 is entry 0, "Old Union"; 257
    // would be entry 1, which does not exist, so the row keeps its number and gets an empty name.
    for (const GroupRef g : {GroupRef(1), retired_group_base, GroupRef(retired_group_base + 1)}) {
        GroupStanding s;
        s.group = g;
        m.groups.push_back(s);
    }
    Statistics stats;
    stats.add_month(m);
    const auto records = testing::read_csv(statistics_csv(stats, tiny.world));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[1][2], "1");
    EXPECT_EQ((*records)[1][3], "Hawk Group");
    EXPECT_EQ((*records)[2][2], "256");
    EXPECT_EQ((*records)[2][3], "Old Union");
    EXPECT_EQ((*records)[3][2], "257");
    EXPECT_EQ((*records)[3][3], "");
}

TEST(StatisticsCsvTest, WithoutFiguresOnlyTheHeader) {
    TinyWorld tiny;
    EXPECT_EQ(statistics_csv(Statistics(), tiny.world),
              "year,month,group,group_name,countries,population,power_share,infantry,tank,"
              "marine,airforce,missile,nuke,dca,money,gnp,mean_tech,conquests,battles,"
              "revolutions\r\n");
}

}  // namespace
}  // namespace kestrova
