/*
 * Checks the parts a day is made of, first the calendar, then the history mailbox and the search
 * for the data folder. Calendar tests step one day at a time from January 1 and compare the date
 * reached. Mailbox tests add texts and drain them, with the text "stop_it" standing for an empty
 * mailbox. The data folder tests build real directories under the system's temporary folder and
 * remove them again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "world/day.h"

namespace kestrova {
namespace {

void advance(Calendar& d, int n) {
    for (int i = 0; i < n; ++i) d.next();
}

TEST(DayTest, StartsOnTheFirstOfJanuary) {
    day d(1970);
    EXPECT_EQ(date_text(d), "January 1, 1970");
    EXPECT_EQ(d.day_count, 1);
    EXPECT_EQ(d.paused, 1);
}

TEST(CalendarTest, YearEndsOnTheThirtyFirstOfDecember) {
    Calendar d(1970);
    // The calendar starts on day 1 of the year, so 364 steps reach day 365.
    advance(d, 364);
    EXPECT_EQ(date_text(d), "December 31, 1970");
    d.next();
    EXPECT_EQ(date_text(d), "January 1, 1971");
    EXPECT_EQ(d.years, 1);
    EXPECT_STREQ(d.month_name, "January");
    EXPECT_EQ(d.month_length, 31);
}

TEST(CalendarTest, FebruaryAlwaysHas28Days) {
    Calendar d(1970);
    for (int year = 0; year < 4; ++year) {
        // From January 1, 31 steps reach February 1 and 27 more its 28th. The 306 steps at the end
        // of the loop lead from March 1 to the next January 1. The four years include 1972, which
        // has a 29th in the real calendar.
        advance(d, 31 + 27);
        EXPECT_EQ(date_text(d), "February 28, " + std::to_string(1970 + year));
        d.next();
        EXPECT_EQ(date_text(d), "March 1, " + std::to_string(1970 + year));
        advance(d, 365 - 31 - 28);
    }
}

TEST(CalendarTest, MonthLengthsFollowTheCalendar) {
    Calendar d(2000);
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(d.month, m + 1);
        EXPECT_EQ(d.month_length, lengths[m]) << "month " << m + 1;
        advance(d, lengths[m]);
    }
    EXPECT_EQ(date_text(d), "January 1, 2001");
}

TEST(CalendarTest, NinetySixYearsOfDaysReach2066) {
    Calendar d(1970);
    // 96 years of 365 days are 35040 steps; day_count starts at 1 and so ends one higher.
    advance(d, 35040);
    EXPECT_EQ(date_text(d), "January 1, 2066");
    EXPECT_EQ(d.day_count, 35041);
}

// One step of the calendar from a given date: month ends, the year's end and
// plain days.
struct NextCase {
    int32_t month, day_of_month;
    int32_t month_after, day_after, years_after;
    const char* name_after;
};

TEST(CalendarTest, NextStepsOverMonthAndYearEnds) {
    const NextCase cases[] = {
        {1, 15, 1, 16, 0, "January"},   {1, 31, 2, 1, 0, "February"}, {2, 28, 3, 1, 0, "March"},
        {4, 30, 5, 1, 0, "May"},        {6, 29, 6, 30, 0, "June"},    {9, 30, 10, 1, 0, "October"},
        {11, 30, 12, 1, 0, "December"}, {12, 31, 1, 1, 1, "January"},
    };
    // Index 0 is a filler, so a month's number is its index.
    const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const NextCase& c : cases) {
        Calendar d(2066);
        // The month and its length must be set together, since the length decides where the month
        // ends. The name is left at January: June 29 is a plain step and still has to come out as
        // June, so next() must renew the name on every step.
        d.month = c.month;
        d.month_length = lengths[c.month];
        d.day_of_month = c.day_of_month;
        d.next();
        EXPECT_EQ(d.month, c.month_after) << c.month << "/" << c.day_of_month;
        EXPECT_EQ(d.day_of_month, c.day_after) << c.month << "/" << c.day_of_month;
        EXPECT_EQ(d.month_length, lengths[c.month_after]) << c.month << "/" << c.day_of_month;
        EXPECT_EQ(d.years, c.years_after) << c.month << "/" << c.day_of_month;
        EXPECT_EQ(d.year, 2066 + c.years_after) << c.month << "/" << c.day_of_month;
        EXPECT_STREQ(d.month_name, c.name_after) << c.month << "/" << c.day_of_month;
        // The count follows the steps taken and not the date: it was 1 before, whatever date was
        // written in.
        EXPECT_EQ(d.day_count, 2) << c.month << "/" << c.day_of_month;
    }
}

TEST(DayTest, EachPartIsTheDaysOwnValue) {
    day d(1970);
    // Each part has to come back as a reference into the day. A copy would take the change and
    // leave d as it was.
    d.calendar().next();
    EXPECT_EQ(date_text(d), "January 2, 1970");
    d.clock_settings() = ClockSettings{2, 3, 0, 2};
    EXPECT_EQ(d.pulses_per_day, 2);
    EXPECT_EQ(d.extra_days_per_step, 3);
    EXPECT_EQ(d.level, 2);
    d.ranges().last_group = 12;
    EXPECT_EQ(d.last_group, 12);
    d.play_state().paused = 0;
    EXPECT_EQ(d.paused, 0);
    d.mailbox().add_history("news");
    EXPECT_EQ(d.drain_history(), "The day it all started...\n\t\t\t\tnews");
}

TEST(HistoryMailboxTest, MailboxJoinsEntriesWithALineFeedAndFourTabs) {
    HistoryMailbox d;
    EXPECT_EQ(d.history, "The day it all started...");
    // Writing the mark by hand drops the opening line. The first entry then replaces the mark, so
    // no separator stands before A.
    d.history = "stop_it";
    d.add_history("A");
    d.add_history("B");
    EXPECT_EQ(d.history, "A\n\t\t\t\tB");
}

TEST(HistoryMailboxTest, MailboxStoresFormatCharactersAsWritten) {
    HistoryMailbox d;
    d.history = "stop_it";
    d.add_history("%d %s %n");
    EXPECT_EQ(d.history, "%d %s %n");
}

TEST(HistoryMailboxTest, DrainEmptiesTheMailbox) {
    HistoryMailbox d;
    EXPECT_EQ(d.drain_history(), "The day it all started...");
    EXPECT_EQ(d.history, "stop_it");
    // A second drain gives an empty text and not the mark, so callers never see "stop_it" as news.
    EXPECT_EQ(d.drain_history(), "");
    d.add_history("next");
    EXPECT_EQ(d.drain_history(), "next");
}

TEST(HistoryMailboxTest, FullMailboxDropsItsOldestEntries) {
    HistoryMailbox d;
    d.history = "stop_it";
    const std::string entry(1000, 'e');
    // Entries 10 to 99 are 1002 characters long. The newest 65 with their separators make 65450; a
    // 66th would bring it to 66457, which no longer fits. Whole entries are dropped from the
    // front.
    for (int i = 0; i < 100; ++i) d.add_history(entry + std::to_string(i));
    // The last 65 entries of 1002 characters and their 64 separators of 5.
    EXPECT_EQ(d.history.size(), 65u * 1002u + 64u * 5u);
    EXPECT_NE(d.history.find(entry + "99"), std::string::npos);
    EXPECT_EQ(d.history.find(entry + "0\n"), std::string::npos);
    // One entry longer than the whole mailbox is itself cut, and fills the room exactly.
    d.add_history(std::string(70000, 'z'));
    EXPECT_EQ(d.history.size(), HistoryMailbox::history_capacity);
}

TEST(HistoryMailboxTest, HistoryListenerHearsEveryEntry) {
    HistoryMailbox d;
    std::vector<std::string> heard;
    // Each view is copied into a string of its own, so the list doesn't depend on the text
    // outliving the call.
    d.on_history = [&](std::string_view e) { heard.emplace_back(e); };
    d.add_history("one");
    d.add_history("two");
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
}

// Where the game looks for its data, for a program at <root>/bin/kestrova.
struct DataFolderCase {
    const char* name;
    std::vector<std::string> folders;  // made under the root
    std::vector<std::string> files;
    std::string expected;  // app_path under the root
};

void PrintTo(const DataFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {
protected:
    // The process id keeps test processes that run side by side out of each other's folders.
    // Leftovers under the same id are cleared first, because a stray qvs folder would change the
    // answer.
    DataFolderTest()
        : root(std::filesystem::temp_directory_path() /
               ("kestrova-app-dir-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "bin");
    }
    ~DataFolderTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_P(DataFolderTest, FindsTheDataNextToTheProgramOrInItsShareFolder) {
    // Folders come first, since opening a file for writing doesn't create the folders above it.
    for (const auto& folder : GetParam().folders)
        std::filesystem::create_directories(root / folder);
    for (const auto& file : GetParam().files) std::ofstream(root / file) << "not a folder";
    DataFolder d;
    d.app_dir((root / "bin" / "kestrova").string());
    EXPECT_EQ(d.app_path, (root / GetParam().expected).string());
    EXPECT_EQ(d.data_path("frontier.tif"),
              (root / GetParam().expected / "qvs" / "frontier.tif").string());
}

// The share folder wins only if it holds a qvs directory and bin holds none. A help folder alone
// or a plain file named qvs doesn't count, and bin is the answer whenever nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderTest,
    ::testing::Values(
        DataFolderCase{"build_tree", {"bin/qvs"}, {}, "bin"},
        DataFolderCase{
            "installed", {"share/kestrova/qvs", "share/kestrova/help"}, {}, "share/kestrova"},
        DataFolderCase{"next_to_the_program_first", {"bin/qvs", "share/kestrova/qvs"}, {}, "bin"},
        DataFolderCase{"share_folder_without_data", {"share/kestrova/help"}, {}, "bin"},
        DataFolderCase{"a_file_is_no_data_folder",
                       {"share/kestrova"},
                       {"bin/qvs", "share/kestrova/qvs"},
                       "bin"},
        DataFolderCase{"nothing_anywhere", {}, {}, "bin"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace kestrova
