// kestrova-sim --stats, run as a player would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "app/csv_reader.h"

#include "support/sim_run.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Runs the program with --stats and reads back what it wrote, as a table through read_csv or as
// raw bytes. One test sets the table against a JSON dump of the same run, and another finds it
// behind the history on standard output. The others concern the file itself: which names are
// refused, and what becomes of a file already there. Every test works in the fixture's own folder
// and reads the exit status, out and err of the latest run, so these must be checked before sim is
// called again.
class SimStatsTest : public testing::SimRunTest {};

// 760 days from 2 January 2066 end on 31 January 2068, a month's last day:
// the last month's rows are the world the dump shows.
TEST_F(SimStatsTest, TheLastMonthsRowsAgreeWithTheDumpAtTheEnd) {
    // The first day played is 2 January itself: 364 days in 2066, 365 in 2067 and 31 in January
    // 2068 make 760.
    ASSERT_EQ(
        sim("--days 760 --stats '" + path("stats.csv") + "' --dump '" + path("dump.json") + "'"), 0)
        << err;
    const auto records = testing::read_csv(read(path("stats.csv")));
    ASSERT_TRUE(records);
    ASSERT_GT(records->size(), 1u);
    const std::vector<std::string>& header = records->front();
    // A name not in the header gives header.size(), one past the last column, which the check on
    // population below looks for.
    const auto column = [&](const std::string& name) {
        return size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t year = column("year"), month = column("month"), group = column("group"),
                 countries = column("countries"), population = column("population");
    ASSERT_LT(population, header.size());

    const QJsonObject dump =
        QJsonDocument::fromJson(QByteArray::fromStdString(read(path("dump.json")))).object();
    const QJsonObject date = dump["date"].toObject();
    // A month's rows can match the dump only if the dump was taken on that month's last day, so
    // the date is settled first.
    ASSERT_EQ(date["year"].toInt(), 2068);
    ASSERT_EQ(date["month"].toInt(), 1);
    ASSERT_EQ(date["day"].toInt(), 31);
    std::map<int, std::pair<int, uint64_t>> held;  // group: countries, people
    for (const QJsonValue& c : dump["countries"].toArray()) {
        // A group met for the first time starts at no countries and no people.
        auto& h = held[c["group"].toInt()];
        h.first += 1;
        // JSON numbers are read as doubles, which hold whole numbers exactly up to 2 to the power
        // 53.
        h.second += uint64_t(c["population"].toDouble());
    }
    ASSERT_FALSE(held.empty());

    std::set<std::pair<std::string, std::string>> months;
    std::map<int, std::pair<int, uint64_t>> last;
    // Record 0 is the header, so the data starts at 1.
    for (size_t r = 1; r < records->size(); ++r) {
        const std::vector<std::string>& row = (*records)[r];
        ASSERT_EQ(row.size(), header.size()) << r;
        // A month has a row for each of several groups; the set counts it once, giving 12 + 12 + 1
        // = 25 months.
        months.insert({row[year], row[month]});
        if (row[year] == "2068" && row[month] == "1")
            last[std::stoi(row[group])] = {std::stoi(row[countries]), std::stoull(row[population])};
    }
    EXPECT_EQ(months.size(), 25u);  // January 2066 to January 2068
    for (const auto& [g, h] : held) {
        SCOPED_TRACE("group " + std::to_string(g));
        // Checked first because last[g] would otherwise add an empty entry for a missing group.
        ASSERT_TRUE(last.count(g));
        EXPECT_EQ(last[g], h);
    }
    // The other direction: a group with no countries may still have a row, but one with countries
    // must be in the dump.
    for (const auto& [g, h] : last)
        if (h.first > 0) {
            EXPECT_TRUE(held.count(g)) << g;
        }
}

TEST_F(SimStatsTest, OnStandardOutputTheyFollowTheHistory) {
    // Thirty days from 2 January end on 31 January, so one month is complete and the table has
    // rows below its header.
    ASSERT_EQ(sim("--days 30 --history --stats -"), 0) << err;
    const size_t header = out.find("year,month,group,group_name,");
    ASSERT_NE(header, std::string::npos) << out;
    EXPECT_GT(header, 0u);
    // The header must begin a line of its own, not run on from the last line of the history.
    EXPECT_EQ(out[header - 1], '\n');
    const auto records = testing::read_csv(std::string_view(out).substr(header));
    ASSERT_TRUE(records);
    EXPECT_GT(records->size(), 1u);
}

// Refused before anything is played or written.
TEST_F(SimStatsTest, AnotherOutputsFileOrOneThatCannotBeWrittenIsRefused) {
    std::ofstream(path("old.json")) << "old";
    std::ofstream(path("game.kvs")) << "Kvms, a saved game";
    // The target is relative and so is resolved from the link's own folder, where old.json lies.
    fs::create_symlink("old.json", folder_ / "link.json");
    fs::create_directory(folder_ / "folder");
    struct Run {
        std::string args;
        int status;
        std::string reason;
    };
    const std::string stats = path("stats.csv");
    // Status 2 is for a command line that contradicts itself or lacks a name, 1 for a file that
    // cannot be used. The same file must be recognised through ./, through a link, and as
    // /dev/stdout against -.
    const std::vector<Run> runs = {
        {"--stats '" + stats + "' --dump '" + stats + "'", 2,
         "--stats and --dump name the same file"},
        {"--stats '" + stats + "' --save '" + path("./stats.csv") + "'", 2,
         "--stats and --save name the same file"},
        {"--stats - --dump -", 2, "--stats and --dump name the same file"},
        {"--stats /dev/stdout --dump -", 2, "--stats and --dump name the same file"},
        {"--stats '" + path("link.json") + "' --dump '" + path("old.json") + "'", 2,
         "--stats and --dump name the same file"},
        {"--stats '" + path("folder") + "'", 1, "is a folder"},
        {"--stats '" + path("no/such.csv") + "'", 1, "cannot write the statistics"},
        {"--stats", 2, "--stats needs a file name"},
        {"--stats '" + path("game.kvs") + "'", 1,
         "holds something other than statistics; it is left as it is"},
        {"--stats '" + path("old.json") + "'", 1, "holds something other than statistics"},
    };
    for (const Run& r : runs) {
        EXPECT_EQ(sim("--days 40 " + r.args), r.status) << r.args;
        EXPECT_NE(err.find(r.reason), std::string::npos) << r.args << ": " << err;
        EXPECT_EQ(out, "") << r.args;
        // The first two runs name this file, yet a refusal must not create it.
        EXPECT_FALSE(fs::exists(stats)) << r.args;
        EXPECT_EQ(read(path("old.json")), "old") << r.args;
        EXPECT_EQ(read(path("game.kvs")), "Kvms, a saved game") << r.args;
    }
}

// Whole or not at all: a run that fails leaves the old statistics as they
// were; one that succeeds replaces them, and an empty file.
TEST_F(SimStatsTest, AFailedRunLeavesTheOldFileAndASuccessfulOneReplacesIt) {
    const std::string stats = path("stats.csv");
    // No days played gives a valid table of one record, the header, which serves as the old file
    // below.
    ASSERT_EQ(sim("--days 0 --stats '" + stats + "'"), 0) << err;
    const std::string header_only = read(stats);
    EXPECT_EQ(testing::read_csv(header_only)->size(), 1u);

    EXPECT_EQ(sim("--load '" + path("missing.kvs") + "' --stats '" + stats + "'"), 1);
    EXPECT_EQ(read(stats), header_only);
    // The old file holds statistics, if only their header, so it may be replaced.
    ASSERT_EQ(sim("--days 31 --stats '" + stats + "'"), 0) << err;
    const auto records = testing::read_csv(read(stats));
    ASSERT_TRUE(records);
    EXPECT_GT(records->size(), 1u);
    EXPECT_EQ(records->front().front(), "year");

    // Opening the stream is enough to create the file, with nothing in it.
    std::ofstream(path("empty.csv")).flush();
    ASSERT_EQ(sim("--days 31 --stats '" + path("empty.csv") + "'"), 0) << err;
    // The same run must give the same bytes whether it replaced old statistics or an empty file,
    // so nothing of the old content remains.
    EXPECT_EQ(read(path("empty.csv")), read(stats));
}

}  // namespace
}  // namespace kestrova
