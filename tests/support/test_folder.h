#pragma once

// A folder of the running test's own in the system's temporary folder,
// removed with all it holds when the test ends, whether it passed or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kestrova::testing {

class TestFolder {
public:
    TestFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestrova_" + std::string(test->test_suite_name()) + "_" +
                           std::to_string(::getpid()) + "_" + test->name();
        // Parameterised tests' names hold slashes: one folder, never a
        // folder in a folder that the removal would leave behind.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kestrova::testing
