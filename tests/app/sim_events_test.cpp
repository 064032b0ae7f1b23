// kestrova-sim --events, run as the player would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_run.h"
#include "world/save_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class SimEventsTest : public testing::SimRunTest {
protected:
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
};

// The texts --history prints after their date, one line each.
std::vector<std::string> history_texts(const std::vector<std::string>& printed) {
    std::vector<std::string> texts;
    for (const std::string& line : printed) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) texts.push_back(line.substr(tab + 1));
    }
    return texts;
}

TEST_F(SimEventsTest, OneLineForEveryHistoryEntryAndTheTextlessKinds) {
    ASSERT_EQ(sim("--days 400 --history --events '" + path("events.jsonl") + "'"), 0) << err;
    std::vector<std::string> texts = history_texts(lines(out));
    ASSERT_FALSE(texts.empty());
    texts.erase(texts.begin());  // the start's own line is no event
    const std::vector<std::string> events = lines(read(path("events.jsonl")));
    std::vector<std::string> event_texts;
    int textless = 0;
    for (const std::string& line : events) {
        QJsonParseError error{};
        const QJsonObject o =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        const std::string kind = o["kind"].toString().toStdString();
        const std::string text = o["text"].toString().toStdString();
        ASSERT_EQ(o["date"].toString().size(), 10) << line;
        if (kind == "nuclear_strike" || kind == "attack_repelled") {
            EXPECT_EQ(text, "") << line;
            ++textless;
        } else {
            // --history prints each entry on one line.
            std::string one_line = text;
            std::replace(one_line.begin(), one_line.end(), '\n', ' ');
            event_texts.push_back(one_line);
        }
    }
    EXPECT_EQ(event_texts, texts);
    EXPECT_GT(textless, 0);  // the first year holds repelled attacks
    // The same lines on standard output.
    ASSERT_EQ(sim("--days 400 --events -"), 0) << err;
    EXPECT_EQ(lines(out), events);
}

// Refused before anything is played or written: no file appears.
TEST_F(SimEventsTest, NamingTheFileOfTheSaveOrTheDumpIsRefused) {
    std::ofstream(path("game.kvs")) << "old";
    fs::create_symlink("game.kvs", folder_ / "to-game");
    fs::create_directory(folder_ / "folder");
    struct Run {
        std::string args;
        int status;
        const char* reason;
    };
    const std::vector<Run> runs = {
        {"--events '" + path("game.kvs") + "' --save '" + path("game.kvs") + "'", 2,
         "--events and --save name the same file"},
        {"--events '" + path("to-game") + "' --save '" + path("./game.kvs") + "'", 2,
         "--events and --save name the same file"},
        {"--events '" + path("new.jsonl") + "' --dump '" + path("folder/../new.jsonl") + "'", 2,
         "--events and --dump name the same file"},
        {"--events - --dump -", 2, "--events and --dump name the same file"},
        {"--events '" + path("folder") + "'", 1, "is a folder"},
        {"--events", 2, "--events needs a file name"},
    };
    for (const Run& r : runs) {
        EXPECT_EQ(sim("--days 5 " + r.args), r.status) << r.args;
        EXPECT_NE(err.find(r.reason), std::string::npos) << r.args << ": " << err;
        EXPECT_FALSE(fs::exists(path("new.jsonl"))) << r.args;
        EXPECT_EQ(out, "") << r.args;
    }
    EXPECT_EQ(read(path("game.kvs")), "old");
}

// The events go out as they come, into the temporary file beside the one
// named, which takes the name once the run is over: long before a run of
// ten thousand years ends the temporary file holds whole lines and the file
// named is not there yet. What a killed run left, the next run removes.
TEST_F(SimEventsTest, TheyAreWrittenAsTheyComeIntoAFileThatTakesTheNameAtTheEnd) {
    const std::string events = path("events.jsonl");
    const std::vector<std::string> args = {KESTROVA_SIM, "--days", "3650000", "--events", events};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, KESTROVA_SIM, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);

    // Far more than the runner gathers before it writes.
    constexpr uintmax_t enough = uintmax_t(1) << 18;
    fs::path temporary;
    uintmax_t size = 0;
    for (int wait = 0; wait < 6000 && size < enough; ++wait) {
        ::usleep(10000);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_, ec))
            if (temporary_file_pid(entry.path().filename().string()) == long(child)) {
                temporary = entry.path();
                size = fs::file_size(temporary, ec);
            }
    }
    const bool named_early = fs::exists(events);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GE(size, enough) << "the events were held back while the game played";
    EXPECT_FALSE(named_early);
    EXPECT_FALSE(fs::exists(events));
    std::ifstream in(temporary);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    QJsonParseError error{};
    QJsonDocument::fromJson(QByteArray::fromStdString(first), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << first;

    ASSERT_EQ(sim("--days 40 --events '" + events + "'"), 0) << err;
    EXPECT_FALSE(fs::exists(temporary));
    ASSERT_EQ(sim("--days 40 --events -"), 0) << err;
    EXPECT_EQ(read(events), out);
}

TEST_F(SimEventsTest, HelpNamesTheOption) {
    ASSERT_EQ(sim("--help"), 0);
    EXPECT_NE(out.find("--events FILE"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
