// Where a save may go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_folder.h"
#include "support/tiny_world.h"
#include "world/game_archive.h"

namespace kestrova {
namespace {

// A save goes where nothing is yet, over an empty file or over a saved game
// of the player's, through links too (they stay links); a file of another
// kind, or another user's, is left as it is, whatever link leads to it,
// and the refusal says why.
TEST(SaveTargetTest, ASaveReplacesNothingButAnEmptyFileOrASavedGame) {
    namespace fs = std::filesystem;
    kestrova::testing::TestFolder own;
    const fs::path& folder = own.path();
    const auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    const auto bytes_of = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    kestrova::testing::TinyWorld tiny;
    tiny.add("Land", kestrova::testing::TinyWorld::hawk);
    std::string error;
    const auto game = save_game_bytes(tiny.world, error);
    ASSERT_TRUE(game) << error;
    const std::string saved(game->begin(), game->end());

    put("notes.txt", "precious notes");
    put("old.kestrova", saved.substr(0, 40));  // a damaged save is a save still
    put("empty.kestrova", "");
    put("short.kestrova", "Kvm");
    fs::create_symlink("notes.txt", folder / "to-notes.kestrova");
    fs::create_symlink(folder / "old.kestrova", folder / "to-old.kestrova");
    fs::create_directory(folder / "folder.kestrova");
    struct Row {
        const char* name;
        bool saves;
        const char* reason;
    };
    const Row rows[] = {
        {"new.kestrova", true, ""},
        {"empty.kestrova", true, ""},
        {"to-old.kestrova", true, ""},
        {"notes.txt", false, "holds something other than a saved game; it is left as it is"},
        {"to-notes.kestrova", false, "holds something other than a saved game"},
        {"short.kestrova", false, "holds something other than a saved game"},
        {"folder.kestrova", false, "folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = (folder / row.name).string();
        const bool was_file = fs::is_regular_file(folder / row.name);
        const std::string before = was_file ? bytes_of(row.name) : std::string();
        error.clear();
        EXPECT_EQ(save_game_file(path, tiny.world, error), row.saves) << error;
        if (row.saves) {
            EXPECT_EQ(bytes_of(row.name), saved);
        } else {
            EXPECT_NE(error.find(row.reason), std::string::npos) << error;
            if (fs::is_regular_file(folder / row.name)) {
                EXPECT_EQ(bytes_of(row.name), before);
            }
        }
    }
    EXPECT_EQ(bytes_of("notes.txt"), "precious notes");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "to-old.kestrova")));
    EXPECT_EQ(bytes_of("old.kestrova"), saved);
    EXPECT_TRUE(fs::is_directory(folder / "folder.kestrova"));

    // Another user's saved game, where a user can own one for the test.
    if (::geteuid() != 0) return;
    put("theirs.kestrova", saved);
    ASSERT_EQ(::chown((folder / "theirs.kestrova").c_str(), 65534, 65534), 0);
    fs::create_symlink("theirs.kestrova", folder / "to-theirs.kestrova");
    for (const char* name : {"theirs.kestrova", "to-theirs.kestrova"}) {
        EXPECT_FALSE(save_game_file((folder / name).string(), tiny.world, error)) << name;
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kestrova
