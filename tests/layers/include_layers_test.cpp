// The build's layers, checked on the sources: every project include in a
// folder of src/ must name a folder that folder may use, and the folders'
// includes must not form a cycle. A wrong include fails here, not in review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

using LayerTable = std::map<std::string, std::set<std::string>>;

// What each folder may use besides itself, as src/layers.txt has it: the
// build links each folder's library by the same lines. Qt is a matter of the
// targets' links; this table is about the project's own folders.
LayerTable read_layers(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string folder, used;
        words >> folder;
        auto& uses = table[folder];
        while (words >> used) uses.insert(used);
    }
    return table;
}

const LayerTable& allowed() {
    static const LayerTable table = [] {
        std::ifstream in(fs::path(KESTROVA_SOURCE_ROOT) / "src" / "layers.txt");
        return read_layers(in);
    }();
    return table;
}

struct Include {
    std::string file;
    int line;
    std::string from, to;
};

// Every `#include "folder/..."` under root, by the folder it is in.
std::vector<Include> project_includes(const fs::path& root) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), root).begin()->string();
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include_line))
                found.push_back({fs::relative(entry.path(), root).string(), n, folder, m[1]});
        }
    }
    return found;
}

// A cycle among the folders' includes, as a path "a -> b -> a", or empty.
std::string find_cycle(const std::map<std::string, std::set<std::string>>& uses) {
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& at) {
        state[at] = 1;
        path.push_back(at);
        if (const auto it = uses.find(at); it != uses.end())
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
                        cycle += *p + " -> ";
                    cycle += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        path.pop_back();
        state[at] = 2;
        return false;
    };
    for (const auto& [folder, _] : uses)
        if (state[folder] == 0 && visit(folder)) return cycle;
    return {};
}

TEST(IncludeLayersTest, EveryIncludeIsOneItsFolderMayUse) {
    const fs::path root = fs::path(KESTROVA_SOURCE_ROOT) / "src";
    const std::vector<Include> includes = project_includes(root);
    ASSERT_FALSE(includes.empty()) << "no sources under " << root;
    for (const Include& i : includes) {
        if (i.from == i.to) continue;
        const auto layer = allowed().find(i.from);
        ASSERT_NE(layer, allowed().end()) << "src/" << i.from << " has no entry in the layer table";
        EXPECT_TRUE(layer->second.count(i.to)) << i.file << ":" << i.line << " includes " << i.to
                                               << "/, which " << i.from << "/ may not use";
    }
}

TEST(IncludeLayersTest, TheFoldersIncludesFormNoCycle) {
    std::map<std::string, std::set<std::string>> uses;
    for (const Include& i : project_includes(fs::path(KESTROVA_SOURCE_ROOT) / "src"))
        if (i.from != i.to) uses[i.from].insert(i.to);
    EXPECT_EQ(find_cycle(uses), "");
}

TEST(IncludeLayersTest, TheTableNamesEveryFolderAndOnlyFoldersOfTheTable) {
    const fs::path root = fs::path(KESTROVA_SOURCE_ROOT) / "src";
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    std::set<std::string> listed;
    for (const auto& [folder, uses] : allowed()) {
        listed.insert(folder);
        for (const std::string& used : uses)
            EXPECT_TRUE(allowed().count(used))
                << folder << " uses " << used << ", not in the table";
    }
    EXPECT_EQ(listed, folders);
}

TEST(IncludeLayersTest, TheTableReadsAFolderThenWhatItUses) {
    std::istringstream text("# a comment\nworld\nsimulation world\n\nmap world simulation\n");
    const LayerTable expected = {
        {"world", {}}, {"simulation", {"world"}}, {"map", {"world", "simulation"}}};
    EXPECT_EQ(read_layers(text), expected);
}

// The lines of the windows' folders that would write the world past the
// door: a call of execute(), or a world, day or table held writable. The
// desktop (which owns the world and its door) and the door itself are not
// windows.
std::vector<std::string> writes_past_the_door(const fs::path& root) {
    static const std::regex writer(
        R"re((^|[^:\w])execute\s*\(|(^|[^\w])(World|day|CountryTable|GroupTable|PoliticTable)\s*&\s*\w)re");
    static const std::regex read_only(R"re(const\s+(World|day|CountryTable|GroupTable|PoliticTable)\s*&)re");
    std::vector<std::string> found;
    for (const char* folder : {"dialogs", "editor", "ui", "map_view"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                const std::string bare = std::regex_replace(text, read_only, "");
                if (std::regex_search(bare, writer))
                    found.push_back(fs::relative(entry.path(), root).string() + ":" +
                                    std::to_string(n) + ": " + text);
            }
        }
    return found;
}

TEST(IncludeLayersTest, WindowsGiveOrdersOnlyThroughTheDoor) {
    const std::vector<std::string> found =
        writes_past_the_door(fs::path(KESTROVA_SOURCE_ROOT) / "src");
    for (const std::string& line : found) ADD_FAILURE() << line;
}

TEST(IncludeLayersTest, AWriteRoundTheDoorIsFound) {
    const fs::path root = fs::temp_directory_path() / "kestrova_door_test";
    fs::remove_all(root);
    for (const char* folder : {"dialogs", "editor", "ui", "map_view"})
        fs::create_directories(root / folder);
    std::ofstream(root / "dialogs" / "a.cpp")
        << "const World& world = desktop_.world;\n"     // reads: fine
        << "desktop_.order({by, Pause{}});\n"            // the door: fine
        << "CommandResult r = execute(world, order);\n"  // 3: round the door
        << "World& world = desktop_.world;\n"            // 4: held writable
        << "void f(day& today);\n";                      // 5: held writable
    std::ofstream(root / "ui" / "b.h") << "void g(const day& today, CountryTable& all);\n";
    std::vector<std::string> found = writes_past_the_door(root);
    fs::remove_all(root);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].substr(0, 13), "dialogs/a.cpp");
    EXPECT_NE(found[0].find(":3:"), std::string::npos);
    EXPECT_NE(found[1].find(":4:"), std::string::npos);
    EXPECT_NE(found[2].find(":5:"), std::string::npos);
    EXPECT_EQ(found[3].substr(0, 7), "ui/b.h:");
}

TEST(IncludeLayersTest, ACycleIsFoundAndNamed) {
    EXPECT_EQ(find_cycle({{"ui", {"editor"}}, {"editor", {"ui"}}}), "editor -> ui -> editor");
    EXPECT_EQ(find_cycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}), "");
    EXPECT_EQ(find_cycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
}

}  // namespace
}  // namespace kestrova
