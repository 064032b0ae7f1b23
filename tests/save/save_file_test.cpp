#include "world/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kestrova_save_file_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::vector<uint8_t> content(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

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
    ASSERT_TRUE(write_file_atomically(target, pattern(10, 2), error)) << error;
    EXPECT_EQ(content(target), pattern(10, 2));
    EXPECT_EQ(entries(), std::vector<std::string>{"game.kvs"});
}

// Writes fail_after bytes in small pieces, then fails with error_number.
WriteFunction failing_after(size_t fail_after, int error_number) {
    auto written = std::make_shared<size_t>(0);
    return [=](int fd, const uint8_t* data, size_t size) -> long {
        if (*written >= fail_after) {
            errno = error_number;
            return error_number == 0 ? 0 : -1;
        }
        const size_t n = std::min({size, fail_after - *written, size_t(7)});
        const long done = long(::write(fd, data, n));
        if (done > 0) *written += size_t(done);
        return done;
    };
}

struct FailCase {
    const char* name;
    size_t fail_after;
    int error_number;  // 0: the write returns 0 bytes
    const char* reason;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedWriteTest : public SaveFileTest, public testing::WithParamInterface<FailCase> {};

TEST_P(FailedWriteTest, LeavesTheOlderFileByteForByte) {
    const FailCase& c = GetParam();
    const std::string target = path("game.kvs");
    const auto old_bytes = pattern(5000, 3);
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, old_bytes, error)) << error;

    EXPECT_FALSE(write_file_atomically(target, pattern(8000, 4), error,
                                       failing_after(c.fail_after, c.error_number)));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(content(target), old_bytes);
    EXPECT_EQ(entries(), std::vector<std::string>{"game.kvs"}) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Atomic, FailedWriteTest,
    testing::Values(FailCase{"DiskFullAtOnce", 0, ENOSPC, "No space left"},
                    FailCase{"DiskFullAfterOneByte", 1, ENOSPC, "No space left"},
                    FailCase{"DiskFullHalfWay", 4000, ENOSPC, "No space left"},
                    FailCase{"DiskFullOneByteShort", 7999, ENOSPC, "No space left"},
                    FailCase{"InputOutputError", 2500, EIO, "Input/output error"},
                    FailCase{"WriteOfNothing", 3000, 0, "No space left"}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, InterruptedWritesAreRetried) {
    const std::string target = path("game.kvs");
    int interruptions = 0;
    const WriteFunction interrupted = [&](int fd, const uint8_t* data, size_t size) -> long {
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
    EXPECT_FALSE(write_file_atomically(folder_.string() + "/", pattern(10, 0), error));
    EXPECT_NE(error.find("is not a file name"), std::string::npos) << error;
    // A folder in the way of the rename: the temporary file goes again.
    fs::create_directory(folder_ / "taken");
    fs::create_directory(folder_ / "taken" / "inside");
    EXPECT_FALSE(write_file_atomically(path("taken"), pattern(10, 0), error));
    EXPECT_NE(error.find("cannot put the new file in place"), std::string::npos) << error;
    EXPECT_EQ(entries(), std::vector<std::string>{"taken"});
}

TEST_F(SaveFileTest, ReadsAFileUpToItsCap) {
    const std::string target = path("game.kvs");
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, pattern(300, 6), error));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(read_file_capped(target, 300, bytes, error)) << error;
    EXPECT_EQ(bytes, pattern(300, 6));
    EXPECT_FALSE(read_file_capped(target, 299, bytes, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(bytes, pattern(300, 6)) << "a failed read changed the output";

    ASSERT_TRUE(write_file_atomically(target, {}, error));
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

}  // namespace
}  // namespace kestrova
