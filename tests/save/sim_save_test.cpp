// kestrova-sim's --save and --load, run as the player would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "save/save_support.h"

#include "support/sim_run.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Drives the simulator with command lines and judges it by its exit status, its output and the
// files it leaves. A call to sim leaves that run's standard output in out and its messages in err,
// so a test that needs an earlier run's text copies it before the next call. The files live under
// folder_, where path places a name. Where a save's contents matter, the test loads the file
// itself with load_game_file. Status 2 stands for options that are not accepted, status 1 for a
// file that could not be used.
class SimSaveTest : public testing::SimRunTest {
protected:
    // Replaces whatever the file held. The stream is a temporary, so the file is closed when the
    // statement ends and a run started next sees all the bytes.
    void write(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// 730 days and then 1095 make the 1825 of the unbroken run. The second run names neither seed nor
// level, so both must come from the save, and only it and the unbroken run dump, so the two parts
// join without a dump in the middle.
TEST_F(SimSaveTest, ASavedGamePlaysOnAsTheUnbrokenOne) {
    const std::string save = path("two years.kvs");
    ASSERT_EQ(sim("--seed 21 --level hard --days 730 --history --save '" + save + "'"), 0) << err;
    const std::string first_part = out;
    ASSERT_EQ(sim("--load '" + save + "' --days 1095 --history --dump -"), 0) << err;
    const std::string second_part = out;
    ASSERT_EQ(sim("--seed 21 --level hard --days 1825 --history --dump -"), 0) << err;
    EXPECT_EQ(first_part + second_part, out);
    // Two empty outputs would be equal too; this shows that the run really got as far as 2071.
    EXPECT_NE(out.find("\"year\": 2071"), std::string::npos);
}

TEST_F(SimSaveTest, LevelAndPlayerGivenWithLoadChangeTheSavedGame) {
    const std::string save = path("game.kvs");
    ASSERT_EQ(sim("--days 10 --save '" + save + "'"), 0) << err;
    // Loads and saves the same path, so the old game must be read in full before it is replaced.
    // With --days 0 no time passes, and only the two options can change the game.
    ASSERT_EQ(sim("--load '" + save + "' --days 0 --level easy --player 4 --save '" + save + "'"),
              0)
        << err;
    World world;
    std::string error;
    ASSERT_TRUE(load_game_file(save, world, error)) << error;
    EXPECT_EQ(world.today.level, 2);
    EXPECT_EQ(world.groups[4]->player, 1);
    EXPECT_EQ(sim("--load '" + save + "' --player 77"), 2);
    EXPECT_NE(err.find("there is no group 77"), std::string::npos) << err;
    EXPECT_EQ(sim("--load '" + save + "' --seed 3"), 2);
    EXPECT_NE(err.find("--seed cannot be used with --load"), std::string::npos) << err;
}

TEST_F(SimSaveTest, ABadFileIsAClearMessageAndExitStatus1) {
    const std::string save = path("game.kvs");
    ASSERT_EQ(sim("--days 30 --save '" + save + "'"), 0) << err;
    const std::string good = read(save);

    struct Bad {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // Flips one bit far behind the 16-byte header. The length stays right, so only the checksum
    // can tell.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x20);
    std::string newer = good;
    // Byte 4 is the low byte of the version, just after the four bytes of magic, so the file now
    // claims version 9.
    newer[4] = 9;
    // Each case gets past the checks before the one it is meant for: the magic case keeps the good
    // file's length, and the text, at 31 bytes, is longer than a header, so it fails by its magic
    // and not as too short.
    const std::vector<Bad> cases = {
        {"empty", "", "too short"},
        {"cut.kvs", good.substr(0, good.size() - 1), "length does not match"},
        {"flipped.kvs", flipped, "checksum"},
        {"magic.kvs", "PK" + good.substr(2), "wrong magic"},
        {"newer.kvs", newer, "newer version"},
        {"text.kvs", "this is not a saved game at all", "wrong magic"},
    };
    for (const Bad& c : cases) {
        write(path(c.name), c.bytes);
        EXPECT_EQ(sim("--load '" + path(c.name) + "' --dump -"), 1) << c.name;
        EXPECT_NE(err.find("cannot load the saved game"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        // Even with --dump - a failed load prints nothing to standard output, so a reader of the
        // dump never gets half a world.
        EXPECT_EQ(out, "") << c.name;
    }
    EXPECT_EQ(sim("--load '" + path("missing.kvs") + "'"), 1);
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
    EXPECT_EQ(sim("--load '" + folder_.string() + "'"), 1);
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
}

TEST_F(SimSaveTest, ASaveThatCannotBeWrittenFailsAndKeepsTheOlderFile) {
    EXPECT_EQ(sim("--days 1 --save '" + path("no/such/folder.kvs") + "'"), 1);
    EXPECT_NE(err.find("cannot save the game"), std::string::npos) << err;
    // The inner folder makes taken a folder that is not empty; finding it afterwards shows that
    // the failed save removed nothing.
    fs::create_directories(folder_ / "taken" / "full");
    EXPECT_EQ(sim("--days 1 --save '" + path("taken") + "'"), 1);
    EXPECT_TRUE(fs::is_directory(folder_ / "taken" / "full"));
}

// Each run is refused before it plays or writes anything: the thing in the
// way stays as it was and the other file named is not made.
TEST_F(SimSaveTest, WhatASaveOrDumpMayNotReplaceIsRefusedFirst) {
    // Opening a pipe for writing waits until someone reads it, and nobody does here, so a run that
    // opened it before refusing would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder_ / "null");
    fs::create_symlink("pipe", folder_ / "to-pipe");
    fs::create_directory(folder_ / "folder");
    // These three bytes lack the magic, so this file is refused as a save's target despite its
    // name.
    write(path("game.kvs"), "old");
    fs::create_symlink("game.kvs", folder_ / "to-game");
    write(path("notes.txt"), "precious notes");
    fs::create_symlink("notes.txt", folder_ / "to-notes.kvs");
    struct Run {
        std::string args;
        int status;
        const char* reason;
    };
    const std::string other = path("other.json");
    // Two files of one name give status 2 even for game.kvs, whose contents alone would give 1, so
    // the names are compared before the contents are judged. The comparison must see through
    // links, "./" and "folder/..", also for new.kvs, which does not exist yet.
    const std::vector<Run> runs = {
        {"--save '" + path("pipe") + "' --dump '" + other + "'", 1, "not a regular file"},
        {"--save '" + path("to-pipe") + "' --dump '" + other + "'", 1, "not a regular file"},
        {"--save '" + path("null") + "' --dump '" + other + "'", 1, "not a regular file"},
        {"--save '" + path("folder") + "' --dump '" + other + "'", 1, "is a folder"},
        {"--save '" + path("to-notes.kvs") + "' --dump '" + other + "'", 1,
         "holds something other than a saved game"},
        {"--save '" + path("game.kvs") + "' --dump '" + other + "'", 1,
         "holds something other than a saved game"},
        {"--save '" + path("no/such.kvs") + "' --dump '" + other + "'", 1, "no such folder"},
        {"--dump '" + path("folder") + "' --save '" + path("other.kvs") + "'", 1, "is a folder"},
        {"--save '" + path("game.kvs") + "' --dump '" + path("game.kvs") + "'", 2,
         "name the same file"},
        {"--save '" + path("to-game") + "' --dump '" + path("./game.kvs") + "'", 2,
         "name the same file"},
        {"--save '" + path("new.kvs") + "' --dump '" + path("folder/../new.kvs") + "'", 2,
         "name the same file"},
    };
    for (const Run& r : runs) {
        EXPECT_EQ(sim("--days 5 " + r.args), r.status) << r.args;
        EXPECT_NE(err.find(r.reason), std::string::npos) << r.args << ": " << err;
        EXPECT_FALSE(fs::exists(other)) << r.args;
        EXPECT_FALSE(fs::exists(path("other.kvs"))) << r.args;
        EXPECT_FALSE(fs::exists(path("new.kvs"))) << r.args;
    }
    // Checked once, after all the runs. symlink_status does not follow a link, so a link replaced
    // by a plain file would show here.
    EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "null")));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "to-pipe")));
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
    EXPECT_EQ(read(path("game.kvs")), "old");
    EXPECT_EQ(read(path("notes.txt")), "precious notes");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "to-notes.kvs")));
}

// Not even an empty dump file may remain when there was no world to write.
TEST_F(SimSaveTest, AFailedLoadLeavesNoDump) {
    EXPECT_EQ(sim("--load '" + path("missing.kvs") + "' --dump '" + path("dump.json") + "'"), 1);
    EXPECT_FALSE(fs::exists(path("dump.json")));
}

TEST_F(SimSaveTest, ASaveThroughALinkWritesItsTarget) {
    fs::create_directory(folder_ / "real");
    // The link's target is relative to the link's own folder and does not exist yet, so the save
    // has to create it there and not put a file in the link's place.
    fs::create_symlink("real/game.kvs", folder_ / "game.kvs");
    ASSERT_EQ(sim("--days 3 --save '" + path("game.kvs") + "'"), 0) << err;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "game.kvs")));
    World world;
    std::string error;
    ASSERT_TRUE(load_game_file(path("real/game.kvs"), world, error)) << error;
}

// The dump goes into what it names: the output the shell redirected, after
// the history already written there, or a pipe that someone reads.
TEST_F(SimSaveTest, TheDumpIsWrittenIntoStandardOutputAndPipes) {
    ASSERT_EQ(sim("--days 40 --history --dump -"), 0) << err;
    const std::string expected = out;
    // Where standard output is a file, opening /dev/stdout anew can start at its beginning and
    // write over the history; the comparison with the first run would show that.
    ASSERT_EQ(sim("--days 40 --history --dump /dev/stdout"), 0) << err;
    EXPECT_EQ(out, expected);

    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // The reader is freed whatever the run does: the last open read-write
    // never waits and closing it ends the reader's file.
    const std::string command = "cat '" + path("pipe") + "' >'" + path("read.json") + "' & '" +
                                KESTROVA_SIM + "' --days 40 --dump '" + path("pipe") + "' 2>'" +
                                path("err.txt") + "'; s=$?; exec 3<>'" + path("pipe") +
                                "'; exec 3>&-; wait; exit $s";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(path("err.txt"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "pipe"));
    // This run had no --history, so only the dump is expected: everything from the first brace of
    // the earlier output.
    const std::string history_end = expected.substr(expected.find("{"));
    EXPECT_EQ(read(path("read.json")), history_end);
}

TEST_F(SimSaveTest, HelpNamesTheOptions) {
    ASSERT_EQ(sim("--help"), 0);
    EXPECT_NE(out.find("--save FILE"), std::string::npos);
    EXPECT_NE(out.find("--load FILE"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
