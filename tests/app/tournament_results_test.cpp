/*
 * Checks how a tournament's results are written, read back and merged. Each game becomes one line
 * of JSON that carries the settings of the whole tournament beside its own result, so lines from
 * separate runs can be checked against each other. The first tests pass single lines through
 * result_json and parse_result_line. The merge tests write such lines to files and hand the paths
 * to merge_result_files, whose error list is empty on success.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/tournament_results.h"
#include "support/test_folder.h"

namespace kestrova {
namespace {

// The settings cover games 10 to 13 of at most 2 * 365 = 730 days. Level 0 is written as "hard"
// and 2 as "easy". An empty strategy means none, and a player of nullopt is not the same as group
// 0.
TournamentSettings settings_of(std::optional<uint8_t> player = 3,
                               const std::string& strategy = "strike-weakest") {
    TournamentSettings s;
    s.build = "0.1 (1a2b3c4d5e6f)";
    s.level = 0;
    s.years = 2;
    s.first_game = 10;
    s.games = 4;
    s.player_group = player;
    s.strategy = strategy;
    s.map_digest = std::string(64, 'a');
    return s;
}

// Fits the settings above: 730 days is the full time, and winner 1 has a share. Entry 2 is empty
// and there are six entries, which is why winners 2 and 6 are refused further down. The shares add
// up to about 180, so the reader must not insist on a total of 100.
GameResult result_of(uint32_t game) {
    GameResult r;
    r.game = game;
    r.winner = 1;
    r.days = 730;
    r.date = "2068-01-01";
    // Shares that a double-minded reader could round otherwise.
    r.shares = {0.1f, 69.89175f, std::nullopt, 1e-7f, 100.0f, 16777215.0f / 1677721.6f};
    return r;
}

TEST(TournamentResultsTest, ALineReadsBackAsWritten) {
    std::vector<TournamentSettings> all = {settings_of(), settings_of(std::nullopt, ""),
                                           settings_of(0, "")};
    // Group 0 led by an orders file: a reader that took 0 for "no player" would refuse this line,
    // since orders need a player.
    all.back().orders_digest = std::string(64, '0');
    for (const TournamentSettings& s : all) {
        const GameResult r = result_of(12);
        const std::string line = result_json(s, r);
        EXPECT_TRUE(replaceable_by_results(line));
        TournamentSettings s2;
        GameResult r2;
        std::string error;
        ASSERT_TRUE(parse_result_line(line, s2, r2, error)) << error << "\n" << line;
        EXPECT_EQ(s2, s);
        EXPECT_EQ(r2, r);
    }
}

TEST(TournamentResultsTest, EveryBadFieldIsNamed) {
    const std::string good = result_json(settings_of(), result_of(12));
    // Replaces the first match only. If the text is not there, the expectation names it and
    // replace throws std::out_of_range, so a renamed field cannot turn a case into a test of the
    // unchanged line.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return line.replace(at, from.size(), to);
    };
    struct Case {
        std::string line, reason;
    };
    // Several limits come from other fields: game 14 is past 10 + 4 - 1 = 13, four games from
    // 4294967295 leave the 32-bit range, and 729 days are too few for a game whose end is "time".
    // Four capital A's keep the digest at 64 characters, so only their case is wrong.
    const Case cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {good.substr(0, good.size() - 1), "not JSON"},
        {with("\"game\":12", "\"game\":0"), "\"game\" is not a whole number from 1"},
        {with("\"game\":12", "\"game\":12.5"), "\"game\" is not a whole number"},
        {with("\"game\":12", "\"game\":\"12\""), "\"game\" is not a number"},
        {with("\"game\":12", "\"game\":14"), "not one of the tournament's games 10 to 13"},
        {with("\"game\":12,", ""), "\"game\" is not a number"},
        {with("\"level\":\"hard\"", "\"level\":\"brutal\""), "\"level\" is not easy"},
        {with("\"years\":2", "\"years\":0"), "\"years\" is not a whole number from 1 to 10000"},
        {with("\"first_game\":10", "\"first_game\":4294967295"), "run past game 4294967295"},
        {with("\"games\":4", "\"games\":1000001"), "\"games\" is not a whole number"},
        {with("\"player\":3", "\"player\":256"), "\"player\" is not a whole number from 0 to 255"},
        {with("\"player\":3", "\"player\":null"), "a strategy or an orders file without"},
        {with("\"strategy\":\"strike-weakest\"", "\"strategy\":\"cheat\""), "names no strategy"},
        {with("\"strategy\":\"strike-weakest\"", "\"strategy\":null"), "needs either a strategy"},
        {with("\"orders_sha256\":null", "\"orders_sha256\":\"abc\""), "not 64 lower-case hex"},
        {with("\"map_sha256\":\"aaaa", "\"map_sha256\":\"AAAA"), "\"map_sha256\" is not 64"},
        {with("\"winner\":1", "\"winner\":2"), "\"winner\" names no group"},
        {with("\"winner\":1", "\"winner\":6"), "\"winner\" names no group"},
        {with("\"end\":\"time\"", "\"end\":\"peace\""), "\"end\" is not conquest"},
        {with("\"days\":730", "\"days\":729"), "must last them all"},
        {with("\"days\":730", "\"days\":731"), "\"days\" is not a whole number from 0 to 730"},
        {with("\"date\":\"2068-01-01\"", "\"date\":\"2068-13-01\""), "\"date\" is not a date"},
        {with("\"date\":\"2068-01-01\"", "\"date\":7"), "\"date\" is not a string"},
        {with("\"shares\":[", "\"shares\":[-1,"), "\"shares\" entry 0 is neither"},
        {with("\"shares\":[", "\"shares\":[\"x\","), "\"shares\" entry 0 is neither"},
        {good.substr(0, good.find("\"shares\":[")) + "\"shares\":[]}",
         "\"shares\" must hold 1 to 256"},
        {with("{\"game\"", "{\"extra\":1,\"game\""), "\"extra\" is not a field of a result"},
        {std::string(max_result_line + 1, ' '), "longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        TournamentSettings s;
        GameResult r;
        std::string error;
        EXPECT_FALSE(parse_result_line(c.line, s, r, error)) << c.line;
        // The line is cut to 300 characters here because the last case is 16385 long.
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << "line: " << c.line.substr(0, 300) << "\nerror: " << error;
    }
}

class MergeTest : public ::testing::Test {
protected:
    // The temporary stream is destroyed at the end of its statement, so the file is written and
    // closed before its path is returned. A file of the same name is replaced.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Keeps the order of the games as given, so a test can shuffle them.
    std::string lines(const TournamentSettings& s, std::initializer_list<uint32_t> games) {
        std::string text;
        for (const uint32_t g : games) text += result_json(s, result_of(g)) + "\n";
        return text;
    }
    static std::string all_errors(const MergedResults& m) {
        std::string text;
        for (const std::string& e : m.errors) text += e + "\n";
        return text;
    }

    testing::TestFolder folder;
    TournamentSettings s = settings_of();
};

TEST_F(MergeTest, ShardsInAnyOrderMakeTheWholeTournament) {
    // Neither file is sorted and their games interleave, so the merge itself must put them in
    // order: results[k] is game 10 + k.
    const std::string a = file("a.jsonl", lines(s, {13, 11}));
    // The last line may end without a line break.
    std::string b_text = lines(s, {12, 10});
    b_text.pop_back();
    const std::string b = file("b.jsonl", b_text);
    const MergedResults m = merge_result_files({a, b});
    ASSERT_TRUE(m.errors.empty()) << all_errors(m);
    EXPECT_EQ(m.settings, s);
    ASSERT_EQ(m.results.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(m.results[k], result_of(10 + k));
    EXPECT_EQ(tournament_table(m.settings, m.results),
              tournament_table(s, std::vector<GameResult>{result_of(10), result_of(11),
                                                          result_of(12), result_of(13)}));
}

TEST_F(MergeTest, FaultsAreNamedByFileAndLine) {
    TournamentSettings easy = s;
    easy.level = 2;
    TournamentSettings other_build = s;
    other_build.build = "0.2";
    TournamentSettings other_map = s;
    other_map.map_digest = std::string(64, 'b');
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string fault;
    };
    const std::string bad_line = "{\"game\":11}\n";
    const Case cases[] = {
        {{{"a", lines(s, {10, 11})}, {"b", lines(s, {11, 12, 13})}},
         "b:1: game 11 again (first at "},
        {{{"a", lines(s, {10, 11})}, {"b", lines(s, {13})}},
         "1 of the tournament's 4 games are missing: 12"},
        {{{"a", lines(s, {10})}}, "3 of the tournament's 4 games are missing: 11, 12, 13"},
        {{{"a", lines(s, {10, 11})}, {"b", lines(easy, {12, 13})}},
         "b:1: the level (easy here, hard at "},
        {{{"a", lines(s, {10, 11})}, {"b", lines(other_build, {12, 13})}},
         "b:1: the build (0.2 here, 0.1 (1a2b3c4d5e6f) at "},
        {{{"a", lines(s, {10, 11})}, {"b", lines(other_map, {12, 13})}},
         "b:1: the map raster ("},
        {{{"a", lines(s, {10}) + bad_line + lines(s, {12, 13})}}, "a:2: \"build\" is not a string"},
        {{{"a", lines(s, {10}) + "\n" + lines(s, {11, 12, 13})}}, "a:2: an empty line"},
        {{{"a", lines(s, {10, 11, 12}) + std::string(20000, 'x') + "\n" + lines(s, {13})}},
         "a:4: longer than 16384 bytes"},
        {{{"a", ""}}, "no results to merge"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        // The cases reuse the names a and b. Only this case's paths are passed on, so a b left by
        // an earlier case is not read.
        for (const auto& [name, text] : c.files) paths.push_back(file(name, text));
        const MergedResults m = merge_result_files(paths);
        const std::string errors = all_errors(m);
        // A fault of a line is named by the file's whole path and the line.
        const bool at_line = c.fault.size() > 2 && c.fault[1] == ':';
        // The test for a colon in second place relies on one-letter file names: "b:1: ..." has it,
        // "1 of the ..." does not. Joining the folder with an empty path adds the separator needed
        // before the name.
        const std::string expected = at_line ? (folder.path() / "").string() + c.fault : c.fault;
        const bool named = errors.find(expected) != std::string::npos;
        EXPECT_TRUE(named) << "expected: " << c.fault << "\nerrors:\n" << errors;
    }
    const MergedResults missing = merge_result_files({(folder.path() / "none").string()});
    EXPECT_NE(all_errors(missing).find("none: not a regular file"), std::string::npos);
    const MergedResults dir = merge_result_files({folder.path().string()});
    EXPECT_NE(all_errors(dir).find("not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
