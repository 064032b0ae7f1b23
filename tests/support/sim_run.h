#pragma once

// kestrova-sim run as a player runs it, in a folder of the test's own.
// KESTROVA_SIM is the program's path, given by the test target.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestrova::testing {

class SimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + std::to_string(::getpid()) +
                           "_" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests' names hold slashes
        folder_ = std::filesystem::temp_directory_path() / ("kestrova_" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // The exit status; what the run printed goes to out and err.
    int sim(const std::string& args) {
        const std::string command = std::string("'") + KESTROVA_SIM + "' " + args + " >'" +
                                    path("out.txt") + "' 2>'" + path("err.txt") + "'";
        const int status = std::system(command.c_str());
        out = read(path("out.txt"));
        err = read(path("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
    std::string out, err;
};

}  // namespace kestrova::testing
