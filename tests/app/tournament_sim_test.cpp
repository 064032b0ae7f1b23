/*
 * Runs kestrova-sim as a program and judges its tournament and merge commands by exit status, both
 * output streams and the files written. Each call of sim replaces out and err, so a test copies
 * what it wants to compare later. The same games must give the same bytes however they are split
 * among threads and shards, and the same shares as a single run with that game's number. The
 * refusals separate status 2, for wrong options, from status 1, for files that cannot be used.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

#include "app/tournament_results.h"
#include "support/sim_run.h"

namespace kestrova {
namespace {

class TournamentSimTest : public testing::SimRunTest {};

// Four years: the first year or so of two numbers can play alike.
const std::string small = "--tournament --games 6 --years 4 --first-game 40 --level hard ";

// The one-thread run is the reference; the eight-thread run and the merged shards must then repeat
// both its table and its results file byte for byte.
TEST_F(TournamentSimTest, OneThreadOrEightThreadsOrShardsGiveOneTable) {
    ASSERT_EQ(sim(small + "--jobs 1 --results '" + path("one.jsonl") + "'"), 0) << err;
    const std::string table = out;
    const std::string results = read(path("one.jsonl"));
    EXPECT_NE(table.find("Tournament of 6 games (numbers 40 to 45), at most 4 years each, level "
                         "hard"),
              std::string::npos)
        << table;
    // Six games of four full years make 24.0, so this also shows that no game ended early.
    EXPECT_NE(err.find("Played 6 games (24.0 game years)"), std::string::npos) << err;
    EXPECT_EQ(std::count(results.begin(), results.end(), '\n'), 6);
    EXPECT_EQ(results.rfind("{\"game\":40,", 0), 0u) << results;
    // Not every game alike.
    EXPECT_NE(results.substr(results.find("\"shares\""), 40),
              results.substr(results.rfind("\"shares\""), 40));

    ASSERT_EQ(sim(small + "--jobs 8 --quiet --results '" + path("eight.jsonl") + "'"), 0) << err;
    EXPECT_EQ(out, table);
    EXPECT_EQ(err, "");
    // Threads may finish the games in any order; equal files mean that the lines follow the game
    // numbers instead.
    EXPECT_EQ(read(path("eight.jsonl")), results);

    std::string files;
    // Six games do not divide evenly by four, so this also covers shards of unequal size.
    for (int k = 1; k <= 4; ++k) {
        const std::string shard = path("shard-" + std::to_string(k) + ".jsonl");
        ASSERT_EQ(sim(small + "--jobs 2 --shard " + std::to_string(k) + "/4 --results '" + shard +
                      "'"),
                  0)
            << err;
        EXPECT_NE(out.find("Shard " + std::to_string(k) + " of 4: "), std::string::npos) << out;
        files += " '" + shard + "'";
    }
    // The merge gets no --years or --level: the settings shown in the table's title have to come
    // from the result lines.
    ASSERT_EQ(sim("--merge" + files + " --results '" + path("merged.jsonl") + "'"), 0) << err;
    EXPECT_EQ(out, table);
    EXPECT_EQ(read(path("merged.jsonl")), results);
}

TEST_F(TournamentSimTest, TheScriptedPlayerIsNamed) {
    ASSERT_EQ(sim("--tournament --games 2 --years 1 --player 3 --strategy strike-weakest"), 0)
        << err;
    EXPECT_NE(out.find("Group 3 (Neo-Communist Union) is led by player 1, playing the strategy "
                       "strike-weakest"),
              std::string::npos)
        << out;
    // Only the start of the sentence is checked, as the number of wins depends on how the games
    // play out.
    EXPECT_NE(out.find("The scripted player (*, group 3) won "), std::string::npos) << out;
}

// Player 1 leads the European Union: Portugal (2) attacks Morocco (37).
const std::string orders_text =
    "# the European Union's opening\n"
    "2066-01-21 player1 send_troops 2 37 infantry=60000 tank=50   # Portugal, Morocco\n"
    "2066-02-01 player1 set_orders 3 tax=15\n";

TEST_F(TournamentSimTest, AnOrdersFilePlaysThePlayerAsKestrovaSimPlaysIt) {
    {
        // Binary mode keeps the file's bytes equal to orders_text, whose SHA-256 is looked for in
        // the results below.
        std::ofstream(path("opening.txt"), std::ios::binary) << orders_text;
    }
    const std::string games = "--tournament --games 4 --years 4 --first-game 3 --player 6 ";
    ASSERT_EQ(sim(games + "--orders '" + path("opening.txt") + "' --jobs 1 --results '" +
                  path("orders.jsonl") + "'"),
              0)
        << err;
    EXPECT_NE(out.find("Group 6 (European Union) is led by player 1, giving the orders of a file"),
              std::string::npos)
        << out;
    const std::string results = read(path("orders.jsonl"));
    // With an orders file the strategy is null, and the digest of the file's bytes tells which
    // orders were played.
    EXPECT_NE(results.find("\"strategy\":null,\"orders_sha256\":\"" +
                           sha256_hex(orders_text.data(), orders_text.size()) + "\""),
              std::string::npos)
        << results;
    // The same orders on four threads: they must act alike in each game, whichever thread plays
    // it.
    ASSERT_EQ(sim(games + "--orders '" + path("opening.txt") + "' --jobs 4 --quiet --results '" +
                  path("orders4.jsonl") + "'"),
              0)
        << err;
    EXPECT_EQ(read(path("orders4.jsonl")), results);

    // The first game is kestrova-sim's game 3 given the same orders: the
    // same shares, to the last bit.
    ASSERT_EQ(sim("--seed 3 --player 6 --orders '" + path("opening.txt") +
                  "' --days 1460 --quiet --dump '" + path("dump.json") + "'"),
              0)
        << err;
    // That run's 1460 days are 4 * 365, the length of --years 4; with another count the shares
    // compared would belong to different days.
    const QJsonArray groups =
        QJsonDocument::fromJson(QByteArray::fromStdString(read(path("dump.json"))))
            .object()
            .value("groups")
            .toArray();
    // The results file holds one JSON object per line, and QJsonDocument parses a single document,
    // so only the text before the first line break is passed.
    const QJsonArray shares =
        QJsonDocument::fromJson(QByteArray::fromStdString(results.substr(0, results.find('\n'))))
            .object()
            .value("shares")
            .toArray();
    // Both lists are indexed by group number; with unequal lengths the loop would skip groups or
    // compare them with missing values.
    ASSERT_EQ(groups.size(), shares.size());
    // Both numbers are read from text as doubles. Narrowing them to float makes two spellings of
    // one float equal, while a difference in its last bit still shows.
    for (qsizetype g = 0; g < groups.size(); ++g)
        EXPECT_EQ(float(groups[g].toObject().value("power_share").toDouble()),
                  float(shares[g].toDouble()))
            << g;

    // Without the orders the player's group plays otherwise.
    ASSERT_EQ(sim(games + "--strategy idle --quiet --results '" + path("idle.jsonl") + "'"), 0)
        << err;
    const std::string idle = read(path("idle.jsonl"));
    EXPECT_NE(idle.substr(idle.find("\"winner\"")), results.substr(results.find("\"winner\"")));
}

TEST_F(TournamentSimTest, ABadOrdersFileIsRefusedBeforePlay) {
    {
        std::ofstream(path("bad.txt"), std::ios::binary)
            << "2066-01-21 player1 send_troops 2 37\nbogus\n";
    }
    // Status 1 and not 2: the options are in order, the file's content is not.
    EXPECT_EQ(sim("--tournament --games 2 --years 1 --player 6 --orders '" + path("bad.txt") + "'"),
              1);
    EXPECT_NE(err.find(path("bad.txt") + ":2: "), std::string::npos) << err;
    EXPECT_NE(err.find("are refused; nothing was played"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(sim("--tournament --games 2 --years 1 --player 6 --orders '" + path("none.txt") + "'"),
              1);
    EXPECT_NE(err.find("cannot read the orders"), std::string::npos) << err;
}

TEST_F(TournamentSimTest, BadOptionsAreRefused) {
    struct Case {
        std::string args, message;
    };
    // Two games from 4294967295 would end at 4294967296, past 32 bits, and 3/2 asks for the third
    // of two shards. The test creates neither a.jsonl nor o.txt, yet the messages expected are
    // about the options, so these must be judged before such a file is opened.
    const Case cases[] = {
        {"--tournament --years 1", "--tournament needs --games N"},
        {"--tournament --games 2", "--tournament needs --years Y"},
        {"--tournament --games 0 --years 1", "--games needs a number of games from 1 to 1000000"},
        {"--tournament --games 2 --years 10001", "--years needs a number of years from 1"},
        {"--tournament --games 2 --years 1 --jobs 0", "--jobs needs a number of threads"},
        {"--tournament --games 2 --years 1 --shard 3/2", "--shard needs K/M"},
        {"--tournament --games 2 --years 1 --shard 1", "--shard needs K/M"},
        {"--tournament --games 2 --years 1 --first-game 0", "--first-game: '0' is not a game"},
        {"--tournament --games 2 --years 1 --first-game 4294967295",
         "--first-game and --games run past game 4294967295"},
        {"--tournament --games 2 --years 1 --player 3", "--player needs --strategy NAME"},
        {"--tournament --games 2 --years 1 --strategy idle", "need --player G"},
        {"--tournament --games 2 --years 1 --orders o.txt", "need --player G"},
        {"--tournament --games 2 --years 1 --player 3 --strategy idle --orders o.txt",
         "--strategy and --orders are two players"},
        {"--tournament --games 2 --years 1 --player 3 --strategy cheat",
         "--strategy needs strike-weakest or idle"},
        {"--tournament --games 2 --years 1 --player 30 --strategy idle",
         "--player: there is no group 30 (groups are 0 to 9)"},
        {"--tournament --games 2 --years 1 --days 3", "unknown option '--days' for a tournament"},
        {"--merge", "--merge needs results files"},
        {"--merge a.jsonl --games 3", "--merge takes results files and --results only"},
        {"--merge a.jsonl --tournament", "--merge and --tournament are two commands"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim(c.args), 2) << c.args << "\n" << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << "\n" << err;
        EXPECT_EQ(out, "") << c.args;
    }
}

TEST_F(TournamentSimTest, FilesThatAreNotResultsAreLeftAlone) {
    {
        std::ofstream(path("notes.txt")) << "my notes\n";
    }
    // A results path given by mistake must not cost the user a file: the content is looked at
    // before play, and reading it back below shows it unchanged.
    EXPECT_EQ(sim(small + "--results '" + path("notes.txt") + "'"), 1);
    EXPECT_NE(err.find("holds something other than a tournament's results"), std::string::npos)
        << err;
    EXPECT_EQ(out, "");  // refused before any game
    EXPECT_EQ(read(path("notes.txt")), "my notes\n");

    // As input to a merge the same file is named with its first line, and one bad line is enough
    // to stop the whole merge.
    EXPECT_EQ(sim("--merge '" + path("notes.txt") + "'"), 1);
    EXPECT_NE(err.find(path("notes.txt") + ":1: not JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing merged"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace kestrova
