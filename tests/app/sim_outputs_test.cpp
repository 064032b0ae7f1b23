// kestrova-sim's outputs together: what each may replace, which names they
// may share, and failures noticed before the run or told after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sim_run.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class SimOutputsTest : public testing::SimRunTest {
protected:
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
};

// The game loaded is never overwritten by what the run writes, and an
// output replaces only a file of its own kind: each run is refused before
// it plays, and every file stays as it was.
TEST_F(SimOutputsTest, AnOutputReplacesNeitherTheLoadedGameNorAFileOfAnotherKind) {
    ASSERT_EQ(sim("--days 5 --save '" + path("game.kvs") + "'"), 0) << err;
    const std::string game = read(path("game.kvs"));
    fs::create_symlink("game.kvs", folder_ / "to-game");
    write("notes.txt", "my notes");
    write("other.csv", "a,b\r\n1,2\r\n");
    struct Run {
        std::string args;
        int status;
        std::string reason;
    };
    const std::string load = "--load '" + path("game.kvs") + "' ";
    const std::vector<Run> runs = {
        {load + "--events '" + path("game.kvs") + "'", 2, "--load and --events name the same file"},
        {load + "--dump '" + path("./game.kvs") + "'", 2, "--load and --dump name the same file"},
        {load + "--stats '" + path("to-game") + "'", 2, "--load and --stats name the same file"},
        {"--events '" + path("notes.txt") + "'", 1,
         "cannot write the events to '" + path("notes.txt") +
             "': it holds something other than events; it is left as it is"},
        {"--dump '" + path("notes.txt") + "'", 1,
         "cannot write the dump to '" + path("notes.txt") +
             "': it holds something other than a dump; it is left as it is"},
        {"--events '" + path("game.kvs") + "'", 1, "holds something other than events"},
        {"--dump '" + path("to-game") + "'", 1, "holds something other than a dump"},
        {"--dump '" + path("other.csv") + "'", 1, "holds something other than a dump"},
    };
    for (const Run& r : runs) {
        EXPECT_EQ(sim("--days 40 --history " + r.args), r.status) << r.args;
        EXPECT_NE(err.find(r.reason), std::string::npos) << r.args << ": " << err;
        EXPECT_EQ(out, "") << r.args << ": it played";
        EXPECT_EQ(read(path("game.kvs")), game) << r.args;
        EXPECT_EQ(read(path("notes.txt")), "my notes") << r.args;
        EXPECT_EQ(read(path("other.csv")), "a,b\r\n1,2\r\n") << r.args;
    }
    // The game loaded is still saved back over itself.
    ASSERT_EQ(sim(load + "--days 5 --save '" + path("game.kvs") + "'"), 0) << err;
    EXPECT_NE(read(path("game.kvs")), game);
}

// An empty file or an earlier output of the same kind is replaced whole.
TEST_F(SimOutputsTest, EventsAndDumpReplaceAnEmptyFileOrTheirOwnKind) {
    for (const std::string option : {"--events", "--dump"}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(sim("--days 40 " + option + " -"), 0) << err;
        const std::string expected = out;
        ASSERT_FALSE(expected.empty());
        write("empty", "");
        ASSERT_EQ(sim("--days 40 " + option + " '" + path("empty") + "'"), 0) << err;
        EXPECT_EQ(read(path("empty")), expected);
        ASSERT_EQ(sim("--days 400 " + option + " '" + path("empty") + "'"), 0) << err;
        const std::string longer = read(path("empty"));
        EXPECT_NE(longer, expected);
        ASSERT_EQ(sim("--days 40 " + option + " '" + path("empty") + "'"), 0) << err;
        EXPECT_EQ(read(path("empty")), expected);
    }
}

// The device that discards may take any number of outputs, by its name or
// through a link; a real file still takes one.
TEST_F(SimOutputsTest, TheDeviceThatDiscardsMayBeNamedByEveryOutput) {
    fs::create_symlink("/dev/null", folder_ / "null");
    EXPECT_EQ(sim("--days 40 --stats /dev/null --events /dev/null"), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(sim("--days 40 --stats /dev/null --events '" + path("null") +
                  "' --dump /dev/null --history"),
              0)
        << err;
    EXPECT_NE(out, "");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "null")));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
    EXPECT_EQ(sim("--days 40 --stats - --events -"), 2);
    EXPECT_NE(err.find("--stats and --events name the same file"), std::string::npos) << err;
}

// A folder that takes no new file stops the run before it plays (the
// history shows nothing), whichever output names it; nothing is made.
TEST_F(SimOutputsTest, AnOutputThatCannotBeMadeIsNoticedBeforeThePlay) {
    std::vector<std::string> folders = {"/proc"};  // no one may make files there
    if (::geteuid() != 0) {                        // permissions do not hold back root
        fs::create_directory(folder_ / "read-only");
        fs::permissions(folder_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(path("read-only"));
    }
    struct Output {
        std::string option, file, reason;
    };
    const std::vector<Output> outputs = {
        {"--events", "e.jsonl", "cannot write the events to"},
        {"--save", "g.kvs", "cannot save the game"},
        {"--dump", "d.json", "cannot write the dump to"},
        {"--stats", "s.csv", "cannot write the statistics to"},
    };
    for (const std::string& folder : folders)
        for (const Output& o : outputs) {
            const std::string args = "--days 400 --history " + o.option + " '" + folder +
                                     "/kestrova-" + o.file + "' " +
                                     (o.option == "--stats" ? "--dump '" + path("fine.json") + "'"
                                                            : "--stats '" + path("fine.csv") + "'");
            EXPECT_EQ(sim(args), 1) << args;
            EXPECT_NE(err.find(o.reason), std::string::npos) << args << ": " << err;
            EXPECT_NE(err.find("cannot create a file in '" + folder + "'"), std::string::npos)
                << err;
            EXPECT_EQ(out, "") << args << ": it played before it failed";
            EXPECT_FALSE(fs::exists(path("fine.csv"))) << args;
            EXPECT_FALSE(fs::exists(path("fine.json"))) << args;
            EXPECT_FALSE(fs::exists(folder + "/kestrova-" + o.file)) << args;
        }
    if (fs::exists(folder_ / "read-only"))
        fs::permissions(folder_ / "read-only", fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), {}),
              std::ptrdiff_t(fs::exists(folder_ / "read-only") ? 3 : 2))
        << "a temporary file was left";
}

// Standard output that takes nothing is a failure told on standard error,
// whatever was to go there; the run stops at the first failed write.
TEST_F(SimOutputsTest, AStandardOutputThatFailsEndsTheRunWithStatus1) {
    ASSERT_TRUE(fs::is_character_file("/dev/full"));
    for (const std::string& args : std::vector<std::string>{
             "--help", "--days 40 --history", "--days 40 --events -", "--days 40 --stats -",
             "--days 40 --dump -", "--days 36500 --history --save '" + path("game.kvs") + "'"}) {
        EXPECT_EQ(sim(args, "/dev/full"), 1) << args;
        EXPECT_NE(err.find("No space left on device"), std::string::npos) << args << ": " << err;
        EXPECT_EQ(err.rfind("kestrova-sim: cannot write", 0), 0u) << args << ": " << err;
    }
    EXPECT_FALSE(fs::exists(path("game.kvs")));
    EXPECT_EQ(sim("--days 40 --history", "/dev/null"), 0) << err;
}

}  // namespace
}  // namespace kestrova
