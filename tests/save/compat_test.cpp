// Games saved by the first four archives (tests/compat, made by
// that code) still load and play on as they did then.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "save/save_support.h"
#include "world/save_file.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

const std::string compat = KESTROVA_SOURCE_DATA "/../tests/compat/";

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The reports of the file's log text, counted as the desktop wrote them.
size_t reports_in_log(const std::string& file) {
    const std::string bytes = read(file);
    std::string error;
    const auto game =
        unflatten(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
    EXPECT_TRUE(game) << error;
    const auto log = game ? game->find<std::string>("log") : std::nullopt;
    EXPECT_TRUE(log);
    if (!log) return 0;
    size_t reports = 0;
    for (size_t at = 0; (at = log->find('\n', at)) != std::string::npos; ++at)
        if (log->compare(at + 1, 4, "\t\t\t\t") == 0 ||
            log->find("  \t\t", at + 1) < log->find('\n', at + 1))
            ++reports;
    return reports;
}

TEST(CompatTest, TheFirstArchivesGameLoadsWithItsLogWithoutKinds) {
    const std::string file = compat + "v1-game.kestrova";
    World world;
    MonthFigures before;
    before.year = 2090;
    world.today.statistics.add_month(before);
    std::string error;
    ASSERT_TRUE(load_game_file(file, world, error)) << error;
    // Its statistics start at the load: none come from the running game.
    EXPECT_TRUE(world.today.statistics.monthly().empty());
    EXPECT_TRUE(world.today.statistics.yearly().empty());
    const Chronicle& log = world.today.chronicle;
    const size_t reports = reports_in_log(file);
    ASSERT_GT(reports, 1000u);
    ASSERT_EQ(log.size(), reports);
    for (size_t i = 0; i < log.size(); ++i) ASSERT_FALSE(log.entry(i).has_kind) << i;
    EXPECT_EQ(chronicle_lines(log).front(), "2066-1-1 - The day it all started...");
    EXPECT_EQ(log.text(1), "France sending troops to Tunisia");
    EXPECT_EQ(log.entry(1).event.day_of_month, 2);
}

int run(const std::string& args, std::string& out) {
    // Each test runs in its own process, side by side with the others.
    const std::string out_file =
        testing::TempDir() + "kestrova_compat_out_" + std::to_string(getpid()) + ".txt";
    const std::string command =
        std::string("'") + KESTROVA_SIM + "' " + args + " >'" + out_file + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    out = read(out_file);
    std::remove(out_file.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The second archive named the groups in a byte each, in the log and in the
// figures (made by it: kestrova-sim --days 500 --player 6 --save, then
// --load it --days 0 --stats, and --days 365 --history).
TEST(CompatTest, TheSecondArchivesGameLoadsWithItsEventsAndFigures) {
    World world;
    world.game_number = 8;
    std::string error;
    ASSERT_TRUE(load_game_file(compat + "v2-game.kestrova", world, error)) << error;
    EXPECT_EQ(world.game_number, 0u) << "saved before games had numbers";
    const Chronicle& log = world.today.chronicle;
    ASSERT_GT(log.size(), 1000u);
    size_t with_kind = 0;
    for (size_t i = 0; i < log.size(); ++i) with_kind += log.entry(i).has_kind;
    EXPECT_GT(with_kind, log.size() - 10);
    EXPECT_TRUE(world.today.retired_groups.empty());
    EXPECT_EQ(world.today.statistics.monthly().size(), 16u);

    std::string out;
    ASSERT_EQ(run("--load '" + compat + "v2-game.kestrova' --days 0 --stats -", out), 0);
    EXPECT_TRUE(out == read(compat + "v2-stats.csv"))
        << "the statistics differ from tests/compat/v2-stats.csv";
}

// The year after the save, as an older archive's code played it; and the
// same once the game is saved again by this archive, with its log and
// figures unchanged.
struct OlderArchive {
    const char* game;
    const char* year;
};

class OlderArchiveTest : public testing::TestWithParam<OlderArchive> {};

TEST_P(OlderArchiveTest, ItsGamePlaysTheYearItPlayedThen) {
    const std::string game = compat + GetParam().game;
    const std::string expected = read(compat + GetParam().year);
    ASSERT_GT(expected.size(), 10000u);
    std::string out;
    ASSERT_EQ(run("--load '" + game + "' --days 365 --history", out), 0);
    EXPECT_TRUE(out == expected) << "the history differs from tests/compat/" << GetParam().year;

    const std::string again = testing::TempDir() + "kestrova_compat_again_" +
                              std::to_string(::getpid()) + ".kestrova";
    ASSERT_EQ(run("--load '" + game + "' --days 0 --save '" + again + "'", out), 0);
    World old, resaved;
    std::string error;
    ASSERT_TRUE(load_game_file(game, old, error)) << error;
    ASSERT_TRUE(load_game_file(again, resaved, error)) << error;
    EXPECT_EQ(chronicle_lines(resaved.today.chronicle), chronicle_lines(old.today.chronicle));
    EXPECT_TRUE(resaved.today.statistics == old.today.statistics);
    EXPECT_TRUE(resaved.today.month_tally == old.today.month_tally);
    ASSERT_EQ(run("--load '" + again + "' --days 365 --history", out), 0);
    EXPECT_TRUE(out == expected) << "the history differs once saved again";
    std::remove(again.c_str());
}

std::string archive_name(const testing::TestParamInfo<OlderArchive>& info) {
    const char* const names[] = {"First", "Second", "Third", "Fourth"};
    return names[info.index];
}

// The third archive's game was made by it: kestrova-sim --days 400 --player 3
// --seed 77 --level hard --save, then --load it --days 365 --history. The
// fourth's, with a record of orders (one refused) and its digests:
// kestrova-sim --days 400 --seed 41 --level hard --orders v4-orders.txt
// --save.
INSTANTIATE_TEST_SUITE_P(Archives, OlderArchiveTest,
                         testing::Values(OlderArchive{"v1-game.kestrova", "v1-year.txt"},
                                         OlderArchive{"v2-game.kestrova", "v2-year.txt"},
                                         OlderArchive{"v3-game.kestrova", "v3-year.txt"},
                                         OlderArchive{"v4-game.kestrova", "v4-year.txt"}),
                         archive_name);

// The fourth archive kept a record, of the first digest kind, and no seats:
// its game replays from its start to the saved game, every digest agreeing.
TEST(CompatTest, TheFourthArchivesGameKeepsItsRecordAndReplaysFromItsStart) {
    World world;
    world.seats.seats = {Seat{1, "before", {}, std::nullopt}};
    std::string error;
    ASSERT_TRUE(load_game_file(compat + "v4-game.kestrova", world, error)) << error;
    EXPECT_TRUE(world.seats.empty());
    EXPECT_EQ(world.record.digest_kind, fnv_digest_kind);
    // The file's nine and the level its run gave first.
    EXPECT_EQ(world.record.entries().size(), 10u);
    EXPECT_EQ(world.record.digests().size(), 13u);
    ASSERT_TRUE(world.record.start);
    std::string out;
    EXPECT_EQ(run("--replay '" + compat + "v4-game.kestrova' --quiet", out), 0) << out;
}

}  // namespace
}  // namespace kestrova
