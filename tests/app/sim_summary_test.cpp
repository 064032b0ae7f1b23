// kestrova-sim's summary at the end of a run: where it goes, what it tells,
// and a summary that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "support/last_country.h"
#include "support/sim_run.h"
#include "world/game_archive.h"

namespace kestrova {
namespace {

class SimSummaryTest : public testing::SimRunTest {};

bool has_summary(const std::string& text) {
    return text.find("Reached ") != std::string::npos &&
           text.find("Group ") != std::string::npos;
}

// On standard output when no output of the run is written there, on
// standard error otherwise, nowhere with --quiet.
TEST_F(SimSummaryTest, GoesWhereNothingElseIsWritten) {
    enum Where { output, error, nowhere };
    struct Run {
        std::string args;
        Where where;
    };
    const std::vector<Run> runs = {
        {"--days 40", output},
        {"--days 40 --stats '" + path("s.csv") + "' --events '" + path("e.jsonl") + "'", output},
        {"--days 40 --history", error},
        {"--days 40 --dump -", error},
        {"--days 40 --stats -", error},
        {"--days 40 --events /dev/stdout", error},
        {"--days 40 --quiet", nowhere},
        {"--days 40 --history --dump - --quiet", nowhere},
    };
    for (const Run& r : runs) {
        ASSERT_EQ(sim(r.args), 0) << r.args << ": " << err;
        EXPECT_EQ(has_summary(out), r.where == output) << r.args << ": " << out;
        EXPECT_EQ(has_summary(err), r.where == error) << r.args << ": " << err;
        if (r.where != error) {
            EXPECT_EQ(err, "") << r.args;
        }
        if (r.where == output) {
            EXPECT_EQ(out.rfind("Reached ", 0), 0u) << r.args << ": " << out;
        }
    }
    // What the outputs hold is the same with or without the summary.
    ASSERT_EQ(sim("--days 40 --history --dump -"), 0);
    const std::string whole = out;
    ASSERT_EQ(sim("--days 40 --history --dump - --quiet"), 0);
    EXPECT_EQ(out, whole);
}

// The date reached (400 days after the first of January 2066), no end, and every group: their countries make up the
// world and their shares all of its power.
TEST_F(SimSummaryTest, TellsTheDateAndEveryGroupsCountriesAndShare) {
    ASSERT_EQ(sim("--days 400"), 0) << err;
    EXPECT_EQ(out.rfind("Reached February 5, 2067.\nThe game has not ended.\n", 0), 0u) << out;
    const std::regex row(R"(\n(\S[^\n]*\S) +(\d+) +(\d+\.\d) %)");
    int groups = 0, countries = 0;
    double share = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator();
         ++it) {
        ++groups;
        countries += std::stoi((*it)[2]);
        share += std::stod((*it)[3]);
    }
    EXPECT_EQ(groups, 10) << out;
    EXPECT_EQ(countries, 157) << out;
    EXPECT_NEAR(share, 100.0, 0.6) << out;
    EXPECT_NE(out.find("\nEuropean Union  "), std::string::npos) << out;
}

// A game that ends says how, and its last group holds the world.
TEST_F(SimSummaryTest, TellsHowTheGameEnded) {
    HeadlessGame game;
    game.warp();
    leave_one_country(game.world);
    std::string error;
    const auto bytes = save_game_bytes(game.world, error);
    ASSERT_TRUE(bytes) << error;
    std::ofstream(path("end.kvs"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));

    ASSERT_EQ(sim("--load '" + path("end.kvs") + "' --days 100"), 0) << err;
    EXPECT_NE(out.find("\nThe game ended: European Union CONQUERED THE WHOLE WORLD! GAME OVER...\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nEuropean Union                         157  100.0 %\n"),
              std::string::npos)
        << out;
}

// A summary that cannot be written ends the run with status 1, and the
// reason where it can still be read.
TEST_F(SimSummaryTest, ASummaryThatCannotBeWrittenIsAFailure) {
    EXPECT_EQ(sim("--days 40", "/dev/full"), 1);
    EXPECT_NE(err.find("kestrova-sim: cannot write the summary to standard output: No space left "
                       "on device"),
              std::string::npos)
        << err;
    EXPECT_EQ(sim("--days 40 --quiet", "/dev/full"), 0) << err;
    // On standard error that takes nothing only the status can tell it.
    const std::string command = std::string("'") + KESTROVA_SIM + "' --days 40 --history >'" +
                                path("out.txt") + "' 2>/dev/full";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(read(path("out.txt")), "");
}

}  // namespace
}  // namespace kestrova
