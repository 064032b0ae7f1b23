/*
 * Tests the functions that put a save on disk through a temporary file and a rename, and the
 * capped read that brings one back. The shared fixture gives a test its own folder, and after a
 * call the tests compare the target's bytes and often the sorted names in that folder, so a stray
 * temporary file shows up as well as wrong content. Short, failing and interrupted writes are
 * produced by passing a WriteFunction that wraps the real write call. Two parameterised suites run
 * one body over a table: one of write failures, one of things that stand where the save should go.
 * The steps use real POSIX calls such as fork, mkfifo and umask, and one of them runs only as
 * root.
 */
#include "world/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "support/test_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Googletest builds a new fixture object for each test, so no files carry over from one test to
// the next.
class SaveFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::vector<uint8_t> content(const std::string& p) {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as
        // an empty vector, so a missing file fails a comparison with a non-empty pattern.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        // Lists one level only, and names that begin with a dot are included, which is how a
        // temporary file is noticed. What lies inside a subfolder does not appear.
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be compared with a
        // list written in byte order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared above folder_: members are initialised in declaration order, and folder_
    // is bound by a call on this object.
    kestrova::testing::TestFolder own_folder_;
    const fs::path& folder_ = own_folder_.path();
};

// Makes repeatable test bytes. Each byte is i * 31 + salt cut to eight bits: with salt 1 the first
// bytes are 1, 32, 63, and index 9 gives 280, stored as 24. Patterns with different salts differ
// at every index, so a mix of old and new content cannot pass for either. With the same salt, a
// shorter pattern is the start of a longer one.
std::vector<uint8_t> pattern(size_t size, uint8_t salt) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 31 + salt);
    return bytes;
}

TEST_F(SaveFileTest, WritesANewFileAndReplacesAnOldOne) {
    const std::string target = path("game.kvs");
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, pattern(1000, 1), error)) << error;
    EXPECT_EQ(content(target), pattern(1000, 1));
    // The second content is shorter than the first, 10 bytes after 1000, so a tail of the old file
    // left behind would make the comparison fail.
    ASSERT_TRUE(write_file_atomically(target, pattern(10, 2), error)) << error;
    EXPECT_EQ(content(target), pattern(10, 2));
    EXPECT_EQ(entries(), std::vector<std::string>{"game.kvs"});
}

// Writes fail_after bytes in small pieces, then fails with error_number.
WriteFunction failing_after(size_t fail_after, int error_number) {
    // The count lives on the heap because std::function copies its callable: all copies then share
    // one budget. The lambda's own captures are also const, so a plain captured number could not
    // be increased.
    auto written = std::make_shared<size_t>(0);
    return [=](int fd, const uint8_t* data, size_t size) -> long {
        // Tested before writing, so a limit of 0 fails on the first call and the file never
        // receives a byte.
        if (*written >= fail_after) {
            errno = error_number;
            return error_number == 0 ? 0 : -1;
        }
        // At most 7 bytes go out per call, which forces the caller to loop over short writes. With
        // a limit of 4000 and enough data, 571 calls write 3997 bytes, the next writes 3, and the
        // one after fails.
        const size_t n = std::min({size, fail_after - *written, size_t(7)});
        const long done = long(::write(fd, data, n));
        // Only bytes really written count, so an actual error from the system neither uses up the
        // budget nor lowers it.
        if (done > 0) *written += size_t(done);
        return done;
    };
}

struct FailCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only
    // characters that Googletest accepts there.
    const char* name;
    size_t fail_after;
    int error_number;  // 0: the write returns 0 bytes
    // A fragment that the error message must contain, not the whole message.
    const char* reason;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailCase. It makes a failure show the case's name instead of a dump of the struct.
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedWriteTest : public SaveFileTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedWriteTest, LeavesTheOlderFileByteForByte) {
    const FailCase& c = GetParam();
    const std::string target = path("game.kvs");
    // Differs from the new content in both length and salt, so even a single byte written over the
    // old file would be seen.
    const auto old_bytes = pattern(5000, 3);
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, old_bytes, error)) << error;

    // The new content is 8000 bytes, so fail_after must be below that in each case, or the write
    // would succeed. The limit of 7999 fails with one byte to go.
    EXPECT_FALSE(write_file_atomically(target, pattern(8000, 4), error,
                                       failing_after(c.fail_after, c.error_number)));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(content(target), old_bytes);
    EXPECT_EQ(entries(), std::vector<std::string>{"game.kvs"}) << "a temporary file was left";
}

// The last case returns 0 with errno set to 0, yet expects the same text as a full disk: a write
// that makes no progress has to be reported as such, without relying on errno.
INSTANTIATE_TEST_SUITE_P(
    Atomic, FailedWriteTest,
    ::testing::Values(FailCase{"DiskFullAtOnce", 0, ENOSPC, "No space left"},
                      FailCase{"DiskFullAfterOneByte", 1, ENOSPC, "No space left"},
                      FailCase{"DiskFullHalfWay", 4000, ENOSPC, "No space left"},
                      FailCase{"DiskFullOneByteShort", 7999, ENOSPC, "No space left"},
                      FailCase{"InputOutputError", 2500, EIO, "Input/output error"},
                      FailCase{"WriteOfNothing", 3000, 0, "No space left"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// A parameterised test's name holds a slash; its folder is still a single
// entry of the system's temporary folder, so that the test removes it all.
class OwnFolderTest : public SaveFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(OwnFolderTest, IsOneEntryOfTheTemporaryFolder) {
    // Were the slash in the test's name taken as a path separator, the folder would lie one level
    // deeper and its parent would differ.
    EXPECT_EQ(folder_.parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(fs::is_directory(folder_));
}

// The value 1 is never read. One parameter is enough to give the test a name with a slash.
INSTANTIATE_TEST_SUITE_P(SaveFile, OwnFolderTest, ::testing::Values(1));

// Written a piece at a time, the new file takes the old one's place only
// when committed; until then it lies beside it, and goes if never committed
// or if a write fails.
TEST_F(SaveFileTest, AFileWrittenInPiecesReplacesTheOldOneOnlyWhenCommitted) {
    const std::string target = path("events.jsonl");
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, pattern(40, 1), error)) << error;
    {
        ReplacingFile file;
        ASSERT_TRUE(file.open(target, error)) << error;
        // Two entries are the old target and the temporary file, which open creates before
        // anything is written.
        ASSERT_EQ(entries().size(), 2u) << "no temporary file beside the old one";
        const std::vector<uint8_t> bytes = pattern(3000, 2);
        // The pieces are 1000 and 2000 bytes. Their joined content is compared with the whole
        // pattern after the commit, which shows that the second write continues where the first
        // stopped.
        EXPECT_TRUE(file.write(std::span(bytes).first(1000), error)) << error;
        EXPECT_TRUE(file.write(std::span(bytes).subspan(1000), error)) << error;
        // Both writes have succeeded by now, and readers of the target still get the 40 old bytes.
        EXPECT_EQ(content(target), pattern(40, 1));
        ASSERT_TRUE(file.commit(error)) << error;
        EXPECT_FALSE(file.is_open());
    }
    EXPECT_EQ(content(target), pattern(3000, 2));
    EXPECT_EQ(entries(), std::vector<std::string>{"events.jsonl"});
    {
        // Leaves its block without a commit, so its destructor has to remove the temporary file
        // and leave the target alone.
        ReplacingFile abandoned;
        ASSERT_TRUE(abandoned.open(target, error)) << error;
        EXPECT_TRUE(abandoned.write(pattern(10, 3), error)) << error;
    }
    EXPECT_EQ(content(target), pattern(3000, 2));
    EXPECT_EQ(entries(), std::vector<std::string>{"events.jsonl"});
    {
        // The budget of 500 bytes spans both writes: the first takes 400, the second gets 100 more
        // and then meets the full disk.
        ReplacingFile failing(failing_after(500, ENOSPC));
        ASSERT_TRUE(failing.open(target, error)) << error;
        EXPECT_TRUE(failing.write(pattern(400, 4), error)) << error;
        EXPECT_FALSE(failing.write(pattern(400, 4), error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
        // Checked while the object is still alive: the temporary file goes at the failed write,
        // not only in the destructor.
        EXPECT_EQ(entries(), std::vector<std::string>{"events.jsonl"});
        // A commit after a failed write must be refused, or a file cut short would replace the
        // good one.
        EXPECT_FALSE(failing.commit(error));
    }
    EXPECT_EQ(content(target), pattern(3000, 2));
}

TEST_F(SaveFileTest, InterruptedWritesAreRetried) {
    const std::string target = path("game.kvs");
    int interruptions = 0;
    const WriteFunction interrupted = [&](int fd, const uint8_t* data, size_t size) -> long {
        // Calls 1, 3, 5 and so on fail with EINTR and those between write up to 100 bytes. For
        // 1000 bytes that makes ten interruptions and ten short writes, so both retrying and
        // resuming at the right offset are tested.
        if (interruptions++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return long(::write(fd, data, std::min<size_t>(size, 100)));
    };
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, pattern(1000, 5), error, interrupted)) << error;
    EXPECT_EQ(content(target), pattern(1000, 5));
}

TEST_F(SaveFileTest, AFolderThatIsMissingOrUnnamedIsAnError) {
    std::string error;
    EXPECT_FALSE(write_file_atomically(path("missing/game.kvs"), pattern(10, 0), error));
    EXPECT_NE(error.find("cannot create a file in"), std::string::npos) << error;
    // The trailing slash leaves no file name after the folder, which is a different error from a
    // folder that does not exist.
    EXPECT_FALSE(write_file_atomically(folder_.string() + "/", pattern(10, 0), error));
    EXPECT_NE(error.find("is not a file name"), std::string::npos) << error;
    // A folder in the way of the rename: the temporary file goes again.
    fs::create_directory(folder_ / "taken");
    fs::create_directory(folder_ / "taken" / "inside");
    // A plain folder is met only at the rename, after the new content has been written, so the
    // message differs from the "is a folder" that RefusedTargetTest expects for a link to one.
    EXPECT_FALSE(write_file_atomically(path("taken"), pattern(10, 0), error));
    EXPECT_NE(error.find("cannot put the new file in place"), std::string::npos) << error;
    EXPECT_EQ(entries(), std::vector<std::string>{"taken"});
}

TEST_F(SaveFileTest, ReadsAFileUpToItsCap) {
    const std::string target = path("game.kvs");
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, pattern(300, 6), error));
    std::vector<uint8_t> bytes;
    // The cap is inclusive: a file of 300 bytes passes with a cap of 300 and fails with 299.
    ASSERT_TRUE(read_file_capped(target, 300, bytes, error)) << error;
    EXPECT_EQ(bytes, pattern(300, 6));
    EXPECT_FALSE(read_file_capped(target, 299, bytes, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(bytes, pattern(300, 6)) << "a failed read changed the output";

    ASSERT_TRUE(write_file_atomically(target, {}, error));
    // The vector still holds 300 bytes from the earlier read, so finding it empty shows that a
    // read replaces the output rather than adding to it.
    ASSERT_TRUE(read_file_capped(target, 300, bytes, error)) << error;
    EXPECT_TRUE(bytes.empty());
}

TEST_F(SaveFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(read_file_capped(path("missing.kvs"), 100, bytes, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(read_file_capped(folder_.string(), 100, bytes, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // Nobody writes to this pipe: a blocking open would wait for ever.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(read_file_capped(path("pipe"), 100, bytes, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

bool is_link(const fs::path& p) {
    // symlink_status looks at the link itself. Plain status would follow it and report the kind of
    // its target, or fail on a loop.
    return fs::is_symlink(fs::symlink_status(p));
}

// Something in the way of a save: what it is, how it is made, and what must
// still be there afterwards.
struct InTheWay {
    const char* name;
    // Must put the obstacle under the name "save", which the test body uses as its target.
    std::function<void(const fs::path& folder)> make;
    // Checks kinds, which the list of names cannot: a pipe replaced by a regular file of the same
    // name would leave that list unchanged.
    std::function<bool(const fs::path& folder)> intact;
    const char* reason;
};

void PrintTo(const InTheWay& c, std::ostream* os) {
    *os << c.name;
}

class RefusedTargetTest : public SaveFileTest, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(RefusedTargetTest, IsRefusedAndLeftAsItWas) {
    const InTheWay& c = GetParam();
    c.make(folder_);
    // Taken after make has run, so the list holds the obstacle and whatever it points to.
    const auto before = entries();
    std::string error;
    EXPECT_FALSE(check_replaceable_file(path("save"), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Without this, the next search could succeed on the message left by the first call.
    error.clear();
    EXPECT_FALSE(write_file_atomically(path("save"), pattern(100, 7), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(c.intact(folder_));
    EXPECT_EQ(entries(), before) << "a file was added or taken away";
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, RefusedTargetTest,
    ::testing::Values(
        InTheWay{"Fifo", [](const fs::path& f) { ::mkfifo((f / "save").c_str(), 0600); },
                 [](const fs::path& f) { return fs::is_fifo(f / "save"); }, "not a regular file"},
        InTheWay{"LinkToAFifo",
                 [](const fs::path& f) {
                     ::mkfifo((f / "pipe").c_str(), 0600);
                     // A relative link target is resolved from the folder holding the link, not
                     // from the working directory, so "pipe" means the one beside it.
                     fs::create_symlink("pipe", f / "save");
                 },
                 [](const fs::path& f) { return is_link(f / "save") && fs::is_fifo(f / "pipe"); },
                 "not a regular file"},
        // /dev/null itself, reached through a link so that no fault here can
        // touch the machine's own.
        InTheWay{"LinkToACharacterDevice",
                 [](const fs::path& f) { fs::create_symlink("/dev/null", f / "save"); },
                 [](const fs::path& f) {
                     // Looks at /dev/null itself without following links, so a regular file put in
                     // its place would be noticed.
                     return is_link(f / "save") &&
                            fs::is_character_file(fs::symlink_status("/dev/null"));
                 },
                 "not a regular file"},
        InTheWay{
            "LinkToAFolder",
            [](const fs::path& f) {
                fs::create_directory(f / "inside");
                fs::create_symlink("inside", f / "save");
            },
            [](const fs::path& f) { return is_link(f / "save") && fs::is_directory(f / "inside"); },
            "is a folder"},
        InTheWay{"LinksInALoop",
                 [](const fs::path& f) {
                     // This link points at nothing until the next line adds "other", which closes
                     // the circle: save leads to other and other back to save.
                     fs::create_symlink("other", f / "save");
                     fs::create_symlink("save", f / "other");
                 },
                 [](const fs::path& f) { return is_link(f / "save") && is_link(f / "other"); },
                 "symbolic links"}),
    [](const ::testing::TestParamInfo<InTheWay>& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, AFileIsReplacedThroughItsLinksAndTheLinksStay) {
    fs::create_directory(folder_ / "real");
    std::string error;
    ASSERT_TRUE(write_file_atomically(path("real/game.kvs"), pattern(50, 1), error)) << error;
    // A chain of two links, one relative and one absolute, across folders.
    fs::create_symlink(folder_ / "real" / "game.kvs", folder_ / "middle");
    // The chain runs from game.kvs to middle to real/game.kvs, so the 70 new bytes must arrive in
    // the subfolder while both links remain links.
    fs::create_symlink("middle", folder_ / "game.kvs");
    ASSERT_TRUE(check_replaceable_file(path("game.kvs"), error)) << error;
    ASSERT_TRUE(write_file_atomically(path("game.kvs"), pattern(70, 2), error)) << error;
    EXPECT_TRUE(is_link(folder_ / "game.kvs"));
    EXPECT_TRUE(is_link(folder_ / "middle"));
    EXPECT_EQ(content(path("real/game.kvs")), pattern(70, 2));
    EXPECT_EQ(entries(), (std::vector<std::string>{"game.kvs", "middle", "real"}));
    EXPECT_EQ(fs::directory_iterator(folder_ / "real")->path().filename(), "game.kvs")
        << "a temporary file was left beside the target";

    // A link to a file not there yet makes it.
    fs::create_symlink("real/new.kvs", folder_ / "new.kvs");
    // The link dangles at this point, though the folder it leads into exists. Resolving it must
    // therefore accept a missing last component.
    ASSERT_TRUE(write_file_atomically(path("new.kvs"), pattern(30, 3), error)) << error;
    EXPECT_TRUE(is_link(folder_ / "new.kvs"));
    EXPECT_EQ(content(path("real/new.kvs")), pattern(30, 3));
}

TEST_F(SaveFileTest, APrivateFileIsItsOwnersAloneAndNeverWrittenThroughALink) {
    const std::string token = path("token");
    std::string error;
    const mode_t mask = ::umask(0);  // even with nothing masked
    // The result is kept and checked only after the umask is restored. The mask belongs to the
    // whole process, and a failing ASSERT returns at once, which would leave later tests running
    // with a mask of 0.
    const bool written = write_private_file(token, pattern(32, 1), error);
    ::umask(mask);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(content(token), pattern(32, 1));
    EXPECT_EQ(fs::status(token).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // An older file, however open, is replaced by a private one.
    fs::permissions(token, fs::perms::all);
    // The old file now has every permission bit set, so a replacement that copied the old mode
    // would fail the check below.
    ASSERT_TRUE(write_private_file(token, pattern(32, 2), error)) << error;
    EXPECT_EQ(content(token), pattern(32, 2));
    EXPECT_EQ(fs::status(token).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), std::vector<std::string>{"token"});

    // A link, to a file or to nothing, is refused and left as it was.
    ASSERT_TRUE(write_file_atomically(path("theirs"), pattern(10, 3), error)) << error;
    fs::create_symlink("theirs", folder_ / "to_theirs");
    fs::create_symlink("nowhere", folder_ / "to_nowhere");
    for (const char* link : {"to_theirs", "to_nowhere"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(write_private_file(path(link), pattern(32, 4), error));
        EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_symlink(folder_ / link));
    }
    EXPECT_EQ(content(path("theirs")), pattern(10, 3));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));

    // Neither a folder nor another user's file.
    fs::create_directory(folder_ / "folder");
    EXPECT_FALSE(write_private_file(path("folder"), pattern(32, 5), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // Giving a file to another user normally takes root, so other users skip this part. The owner
    // only has to differ from the effective user, which is 0 here.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path("theirs").c_str(), 4242, 4242), 0);
        EXPECT_FALSE(write_private_file(path("theirs"), pattern(32, 6), error));
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
        EXPECT_EQ(content(path("theirs")), pattern(10, 3));
    }
    // In byte order the underscore comes before "k", which puts to_nowhere and to_theirs ahead of
    // token.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"folder", "theirs", "to_nowhere", "to_theirs", "token"}));
}

TEST_F(SaveFileTest, SameFileFollowsLinksAndSpellings) {
    std::string error;
    ASSERT_TRUE(write_file_atomically(path("a.kvs"), pattern(5, 0), error));
    // Holds the same five bytes as a.kvs, so a comparison by content would wrongly call the two
    // the same.
    ASSERT_TRUE(write_file_atomically(path("b.kvs"), pattern(5, 0), error));
    fs::create_symlink("a.kvs", folder_ / "link.kvs");
    // A hard link is a second name for one file with no link to follow, so comparing resolved
    // paths alone would miss it.
    fs::create_hard_link(folder_ / "a.kvs", folder_ / "hard.kvs");
    fs::create_directory(folder_ / "sub");
    // The path operator keeps ".." as written, so this is a different string for the same file.
    // The folder sub must exist for the system to resolve it.
    const std::string dotted = (folder_ / "sub" / ".." / "a.kvs").string();
    struct Pair {
        std::string a, b;
        bool same;
    };
    // No file called new.kvs or other.kvs is ever made, so those rows can be decided only from the
    // paths, not from what is on disk.
    const std::vector<Pair> cases = {
        {path("a.kvs"), path("a.kvs"), true},
        {path("a.kvs"), dotted, true},
        {path("a.kvs"), path("link.kvs"), true},
        {path("a.kvs"), path("hard.kvs"), true},
        {path("a.kvs"), path("b.kvs"), false},
        {path("new.kvs"), (folder_ / "sub" / ".." / "new.kvs").string(), true},
        {path("new.kvs"), path("other.kvs"), false},
        {path("new.kvs"), path("a.kvs"), false},
    };
    for (const Pair& c : cases) EXPECT_EQ(same_file(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// A process that has ended, so that its PID names no one.
long dead_pid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited, so the test
    // program's buffered output is not printed twice.
    if (child == 0) ::_exit(0);
    // Waiting also reaps the child. Until then it is a zombie whose PID still exists, and a check
    // for a live process would find it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

TEST_F(SaveFileTest, LeftoversOfDeadSavesGoOthersStay) {
    const long dead = dead_pid();
    // The parent process is running and is not this one, so its file stands for a save in progress
    // elsewhere.
    const long live = long(::getppid());
    const auto touch = [&](const std::string& name) { std::ofstream(path(name)) << "half"; };
    touch(temporary_file_name(dead, 0));
    touch(temporary_file_name(dead, 17));
    touch(temporary_file_name(live, 0));                                      // a game still saving
    touch("." + std::string("game.kvs.tmp-") + std::to_string(dead) + "-0");  // not ours
    touch("kestrova-tmp-" + std::to_string(dead) + "-0");  // no dot: the player's
    touch(temporary_file_name(dead, 1) + "x");             // not exactly ours
    fs::create_directory(folder_ / temporary_file_name(dead, 2));
    touch("precious");
    // Has the name of a leftover but is a link. Neither the link nor the file behind it may be
    // touched.
    fs::create_symlink("precious", folder_ / temporary_file_name(dead, 3));

    std::string error;
    // There is no separate clean-up call: an ordinary save into the folder removes the leftovers.
    ASSERT_TRUE(write_file_atomically(path("game.kvs"), pattern(20, 1), error)) << error;
    // Of the names made above, only those with the dead PID and numbers 0 and 17 are gone. They
    // alone have the exact form, a dead owner and are regular files.
    std::vector<std::string> expected = {
        temporary_file_name(live, 0),
        ".game.kvs.tmp-" + std::to_string(dead) + "-0",
        "kestrova-tmp-" + std::to_string(dead) + "-0",
        temporary_file_name(dead, 1) + "x",
        temporary_file_name(dead, 2),
        temporary_file_name(dead, 3),
        "precious",
        "game.kvs",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(content(path("precious")), (std::vector<uint8_t>{'h', 'a', 'l', 'f'}));
}

TEST(TemporaryFileName, IsShortAndReadBack) {
    struct Case {
        std::string name;
        long pid;
    };
    // A result of 0 means the name is not a temporary file's, so a PID of 0 in a name counts as
    // none. The other refused names lack a part, carry a sign or trailing text, lack the dot, or
    // hold a number too large for a 32-bit pid_t.
    const std::vector<Case> cases = {
        {temporary_file_name(4242, 7), 4242},
        {".kestrova-tmp-1-0", 1},
        {".kestrova-tmp-0-3", 0},
        {".kestrova-tmp--3", 0},
        {".kestrova-tmp-12", 0},
        {".kestrova-tmp-12-", 0},
        {".kestrova-tmp-12-3x", 0},
        {".kestrova-tmp-+12-3", 0},
        {".kestrova-tmp-99999999999-3", 0},
        {"kestrova-tmp-12-3", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(temporary_file_pid(c.name), c.pid) << c.name;
    // With a 32-bit pid_t and unsigned, both numbers have ten digits: 14 characters of prefix, 10,
    // a dash and 10 make 35, within the 40 allowed.
    EXPECT_LE(temporary_file_name(std::numeric_limits<pid_t>::max(), ~0u).size(), 40u);
}

TEST_F(SaveFileTest, TheLongestNameTheFileSystemTakesSaves) {
    // Common file systems take names of up to 255 bytes. At that length nothing can be added to
    // the target's name, so the temporary name must not be built from it.
    for (const size_t length : {243u, 255u}) {
        const std::string name(length, 'n');
        std::string error;
        ASSERT_TRUE(write_file_atomically(path(name), pattern(64, 9), error)) << length << error;
        EXPECT_EQ(content(path(name)), pattern(64, 9));
        // Removing the target lets the final check demand an empty folder, which catches a
        // temporary file left by either round.
        fs::remove(folder_ / name);
    }
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace kestrova
