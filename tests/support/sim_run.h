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

#include "support/test_folder.h"

namespace kestrova::testing {

class SimRunTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // The exit status; what the run printed goes to out and err (standard
    // output to output instead when it is given, such as /dev/full).
    int sim(const std::string& args, const std::string& output = {}) {
        const std::string command = std::string("'") + KESTROVA_SIM + "' " + args + " >'" +
                                    (output.empty() ? path("out.txt") : output) + "' 2>'" +
                                    path("err.txt") + "'";
        const int status = std::system(command.c_str());
        out = output.empty() ? read(path("out.txt")) : std::string();
        err = read(path("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TestFolder own_folder_;
    const std::filesystem::path& folder_ = own_folder_.path();
    std::string out, err;
};

}  // namespace kestrova::testing
