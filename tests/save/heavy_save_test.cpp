// Any file of at most 10 MB loads or is refused within 300 MB: crafted saves
// at the heaviest the load accepts and just past its bounds (crafted_saves.h),
// each loaded in a child process whose peak memory is taken from getrusage.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "save/crafted_saves.h"
#include "save/save_support.h"

namespace kestrova {
namespace {

constexpr size_t max_file_bytes = size_t(10) << 20;
constexpr long max_peak_kilobytes = 300 * 1024;
// The sanitizers' own memory is no game's: only the outcome is checked then.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memory_measured = false;
#else
constexpr bool memory_measured = true;
#endif

// What the child tells: whether the game loaded, its peak memory, the
// time the load took and the reason of a refusal.
struct Outcome {
    int loaded = -1;
    int saved_and_loaded_back = -1;  // what loads must save
    long peak_kilobytes = 0;
    long milliseconds = 0;
    char reason[512] = {};
};

class HeavySaveTest : public testing::TestWithParam<crafted::Case> {
protected:
    static void SetUpTestSuite() {
        auto game = game_on_map(5);
        game->warp();
        game->start();
        game->play(30, 1);
        real_ = new Message(*archive_game(game->world));
    }
    static void TearDownTestSuite() { delete real_; }
    static Message* real_;
};
Message* HeavySaveTest::real_ = nullptr;

TEST_P(HeavySaveTest, LoadsOrIsRefusedWithinItsMemory) {
    const crafted::Case& c = GetParam();
    std::optional<Message::Bytes> bytes;
    {
        Message game = *real_;
        c.edit(game);
        bytes = flatten(game);
    }
    ASSERT_TRUE(bytes);
    ASSERT_LE(bytes->size(), max_file_bytes) << "the case must fit the files it stands for";
    auto into = game_on_map();

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        Outcome out;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        out.loaded = load_game_bytes(*bytes, into->world, error) ? 1 : 0;
        out.milliseconds = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        out.peak_kilobytes = usage.ru_maxrss;
        std::strncpy(out.reason, error.c_str(), sizeof out.reason - 1);
        if (out.loaded == 1) {
            // Into the same world: a child of a process with threads makes
            // no new game.
            const auto again = save_game_bytes(into->world, error);
            out.saved_and_loaded_back = again && load_game_bytes(*again, into->world, error);
            if (!out.saved_and_loaded_back)
                std::strncpy(out.reason, error.c_str(), sizeof out.reason - 1);
        }
        const ssize_t written = ::write(pipe_ends[1], &out, sizeof out);
        ::_exit(written == ssize_t(sizeof out) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    Outcome out;
    const ssize_t got = ::read(pipe_ends[0], &out, sizeof out);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, ssize_t(sizeof out));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::cout << c.name << ": a file of " << bytes->size() << " bytes, "
              << (out.loaded ? "loaded" : "refused") << " in " << out.milliseconds
              << " ms at a peak of " << out.peak_kilobytes / 1024 << " MB\n";
    EXPECT_EQ(out.loaded, c.loads ? 1 : 0) << out.reason;
    if (c.loads) {
        EXPECT_EQ(out.saved_and_loaded_back, 1) << out.reason;
    } else {
        EXPECT_NE(std::string(out.reason).find(c.reason), std::string::npos) << out.reason;
    }
    if (memory_measured) {
        EXPECT_LT(out.peak_kilobytes, max_peak_kilobytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeavySaveTest, testing::ValuesIn(crafted::cases()),
                         [](const testing::TestParamInfo<crafted::Case>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kestrova
