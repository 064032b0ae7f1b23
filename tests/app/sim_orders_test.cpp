// kestrova-sim --orders and --export-orders, run as a player runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/sim_run.h"

namespace kestrova {
namespace {

// Each test writes its files into the fixture's folder, runs the program through sim(), and then
// looks at the exit status, out, err and the files left behind. Every run replaces out and err, so
// a test that compares two runs copies the first one's output before starting the next.
class SimOrdersTest : public testing::SimRunTest {
protected:
    // Returns the path in single quotes, ready to be pasted into the command line, while path()
    // alone gives it bare and the caller adds the quotes. A second call with the same name
    // replaces the file's text, and the quoted path got earlier still names it. The stream closes
    // on return, so the text is on disk before the program starts.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream file(path(name), std::ios::binary);
        file << text;
        return "'" + path(name) + "'";
    }
};

// One bad line refuses the whole file, every bad line named, and nothing
// is played or written.
TEST_F(SimOrdersTest, ABadFileIsRefusedWholeBeforePlay) {
    // The comment and the blank line count as lines, so the two bad orders are 3 and 5 of the
    // file. They fail differently: one has an unknown order word, the other a known order with a
    // bad value. Naming both shows that reading goes on after the first error.
    const std::string orders = write("orders.txt",
                                     "# a plan\n"
                                     "2066-01-01 player1 start_as 6\n"
                                     "2066-01-05 player1 by 12 tank=5\n"
                                     "\n"
                                     "2066-01-06 player1 buy 12 tank=five\n");
    EXPECT_EQ(sim("--orders " + orders + " --days 30 --dump '" + path("dump.json") + "'"), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("orders.txt:3: 'by' is no order"), std::string::npos) << err;
    EXPECT_NE(err.find("orders.txt:5: tank= 'five' is not a whole number"), std::string::npos)
        << err;
    EXPECT_NE(err.find("are refused; nothing was played"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(path("dump.json")));

    // A day before the start is known once the start is.
    const std::string early = write("early.txt",
                                    "2066-01-01 player1 start_as 6\n"
                                    "2065-12-31 player1 pause\n");
    // Both lines read well by themselves; the second is wrong only against the first day of the
    // run, so this refusal comes from placing the orders on the calendar and not from reading
    // them.
    EXPECT_EQ(sim("--orders " + early), 1);
    EXPECT_NE(err.find("early.txt:2: 2065-12-31 comes before the run's first day, 2066-01-01"),
              std::string::npos)
        << err;
    EXPECT_EQ(sim("--orders '" + path("missing.txt") + "'"), 1);
    EXPECT_NE(err.find("cannot read the orders"), std::string::npos) << err;
}

// A refused order is named, with its line and the rules' reason, and play
// goes on; orders past the run's end are counted.
TEST_F(SimOrdersTest, RefusedOrdersAreNamedAndPlayGoesOn) {
    const std::string orders = write("orders.txt",
                                     "2066-01-01 player1 start_as 3\n"
                                     "2066-01-05 player1 buy 12 tank=5\n"
                                     "2066-02-01 player1 set_level hard\n"
                                     "2067-06-01 player1 pause\n"
                                     "2067-07-01 player1 pause\n");
    // Neither a refused order nor one left over changes the exit status: it is still 0.
    ASSERT_EQ(sim("--orders " + orders + " --days 100 --quiet"), 0) << err;
    // The whole of standard error is compared, so the orders that were taken must add no message
    // of their own.
    EXPECT_EQ(err, "kestrova-sim: " + path("orders.txt") +
                       ":2: refused (This order's giver does not lead that country's group.): "
                       "2066-01-05 player1 buy 12 tank=5\n"
                       "kestrova-sim: 2 orders of '" +
                       path("orders.txt") +
                       "' not given: the run ended on April 11, 2066, before their days (the first "
                       "at " +
                       path("orders.txt") + ":4)\n");
}

TEST_F(SimOrdersTest, TheOptionsThatClashAreRefused) {
    const std::string orders = write("orders.txt", "2066-01-01 player1 start_as 6\n");
    // Options that contradict each other end with status 2, while a file whose contents are
    // refused ends with 1, as the notes below do.
    EXPECT_EQ(sim("--orders " + orders + " --speed 3"), 2);
    EXPECT_NE(err.find("--speed cannot be used with --orders"), std::string::npos) << err;
    // No save of this name was written, so status 2 shows that the clash is found from the options
    // alone.
    EXPECT_EQ(sim("--replay '" + path("game.kestrova") + "' --orders " + orders), 2);
    EXPECT_NE(err.find("--orders cannot be used with --replay"), std::string::npos) << err;
    EXPECT_EQ(sim("--orders " + orders + " --export-orders " + orders), 2);
    EXPECT_NE(err.find("--orders and --export-orders name the same file"), std::string::npos)
        << err;
    // An export replaces only an empty file or an earlier export.
    write("notes.txt", "my notes\n");
    // The options agree with each other here; it is the text already in the file that stops the
    // export. The last check makes sure that this text is still whole.
    EXPECT_EQ(sim("--orders " + orders + " --export-orders '" + path("notes.txt") + "'"), 1);
    EXPECT_NE(err.find("holds something other than orders"), std::string::npos) << err;
    EXPECT_EQ(read(path("notes.txt")), "my notes\n");
}

// --player and --level are the start dialog's and the menu's orders, given
// first: the run plays as the plain run with those options does, and its
// record holds them.
TEST_F(SimOrdersTest, PlayerAndLevelAreOrdersGivenFirst) {
    ASSERT_EQ(sim("--player 6 --level hard --days 400 --history --dump '" + path("plain.json") +
                  "' --quiet"),
              0)
        << err;
    // Kept because the next run overwrites out.
    const std::string plain = out;
    // /dev/null reads as an orders file without orders, so whatever the record holds comes from
    // --player and --level.
    ASSERT_EQ(sim("--orders /dev/null --player 6 --level hard --days 400 --history --dump '" +
                  path("scripted.json") + "' --export-orders '" + path("run.orders") + "' --quiet"),
              0)
        << err;
    EXPECT_EQ(out, plain);
    EXPECT_EQ(read(path("scripted.json")), read(path("plain.json")));
    const std::string exported = read(path("run.orders"));
    EXPECT_NE(exported.find("# 2 orders;"), std::string::npos) << exported;
    // The level comes before the start, whatever the order of the options on the command line. The
    // line break at the front and the one between the two orders make them whole neighbouring
    // lines.
    EXPECT_NE(exported.find("\n2066-01-01 player1 set_level hard\n"
                            "2066-01-01 player1 start_as 6  # European Union\n"),
              std::string::npos)
        << exported;

    // The export plays the run again, and from standard input too.
    ASSERT_EQ(sim("--orders - --days 400 --history --dump '" + path("again.json") +
                  "' --export-orders - --quiet < '" + path("run.orders") + "'"),
              0)
        << err;
    // History and export share standard output, the history first and the orders after it.
    // --player and --level are not repeated in this run: the orders file brings both.
    EXPECT_EQ(out, plain + exported);
    EXPECT_EQ(read(path("again.json")), read(path("plain.json")));
}

// A plain run orders its set-up (level, player, speed): its export plays it
// again through --orders, day by day, to the same history and world.
TEST_F(SimOrdersTest, APlainRunsExportPlaysItAgain) {
    // One set-up names a player and the other does not, so both ways of starting a game are
    // exported and played again.
    for (const std::string setup : {"--player 6 --level hard --speed 5", "--speed 3"}) {
        ASSERT_EQ(sim(setup + " --days 400 --history --dump '" + path("plain.json") +
                      "' --export-orders '" + path("plain.orders") + "' --quiet"),
                  0)
            << err;
        const std::string history = out;
        const std::string exported = read(path("plain.orders"));
        // The number after the last equals sign is left open, since the two set-ups ask for
        // different speeds.
        EXPECT_NE(exported.find(" set_speed pulses_per_day=4 extra_days_per_step="),
                  std::string::npos)
            << exported;
        ASSERT_EQ(
            sim("--orders '" + path("plain.orders") + "' --days 400 --history --dump '" +
                path("again.json") + "' --export-orders '" + path("again.orders") + "' --quiet"),
            0)
            << err;
        // A refusal would be named here, so an empty text means that every order of the export was
        // taken again.
        EXPECT_EQ(err, "");
        EXPECT_EQ(out, history) << setup;
        EXPECT_EQ(read(path("again.json")), read(path("plain.json"))) << setup;
        // Exporting the second run gives back the same file, so the orders lose nothing on the way
        // through text.
        EXPECT_EQ(read(path("again.orders")), exported) << setup;
    }
    // The file still holds the export of the loop's last set-up, "--speed 3". It names no player,
    // and its start is therefore written as start_watching.
    EXPECT_NE(read(path("plain.orders")).find(" start_watching\n"), std::string::npos);
}

// A save keeps its record: exported, it plays the game again, and the
// record's own replay agrees with the scripted run that made it.
TEST_F(SimOrdersTest, ASavedGamesOrdersAreExportedAndPlayAgain) {
    const std::string orders = write("orders.txt",
                                     "2066-01-01 player1 start_as 6\n"
                                     "2066-01-01 editor set_player 3 2\n"
                                     "2066-01-21 player1 send_troops 2 37 infantry=60000\n"
                                     "2066-01-21 player1 send_troops 2 37 infantry=100\n"
                                     "2066-02-01 player2 buy 23 tank=20\n"
                                     "2066-02-01 player1 buy 23 tank=20\n"
                                     "2066-03-01 player1 set_speed pulses_per_day=3 "
                                     "extra_days_per_step=9\n"
                                     "2066-04-01 editor enter_editor\n"
                                     "2066-04-01 editor paint 37 6\n"
                                     "2066-04-01 editor leave_editor\n");
    ASSERT_EQ(sim("--orders " + orders + " --days 200 --history --dump '" + path("run.json") +
                  "' --save '" + path("game.kestrova") + "' --export-orders '" +
                  path("run.orders") + "' --quiet"),
              0)
        << err;
    const std::string history = out;
    EXPECT_NE(err.find("orders.txt:4: refused (Nothing was sent"), std::string::npos) << err;
    EXPECT_NE(err.find("orders.txt:6: refused (This order's giver does not lead"),
              std::string::npos)
        << err;

    // With --days 0 the loaded game is not played on, so the export holds just what the save kept.
    ASSERT_EQ(sim("--load '" + path("game.kestrova") + "' --days 0 --export-orders '" +
                  path("saved.orders") + "' --quiet"),
              0)
        << err;
    const std::string exported = read(path("saved.orders"));
    EXPECT_EQ(exported, read(path("run.orders")));
    // A refused order stays in the record, marked with its refusal, and the countries' names and
    // the reason follow as a comment.
    EXPECT_NE(exported.find("2066-01-21 player1 send_troops 2 37 infantry=100 "
                            "refused=wave_under_way  # Portugal, Morocco; refused: Nothing was "
                            "sent: troops are still on their way there.\n"),
              std::string::npos)
        << exported;

    ASSERT_EQ(sim("--orders '" + path("saved.orders") + "' --days 200 --history --dump '" +
                  path("again.json") + "' --quiet"),
              0)
        << err;
    EXPECT_EQ(out, history);
    EXPECT_EQ(read(path("again.json")), read(path("run.json")));

    // The third way to the same game: the save's own record is played, without any orders file,
    // and must give the history and the world of the first run.
    EXPECT_EQ(sim("--replay '" + path("game.kestrova") + "' --history --dump '" +
                  path("replay.json") + "'"),
              0)
        << err;
    EXPECT_EQ(out, history);
    EXPECT_NE(err.find("The replay agrees with its record"), std::string::npos) << err;
    EXPECT_EQ(read(path("replay.json")), read(path("run.json")));
}

// An export tells whether its orders play the game from a new game's
// start: a game whose record began at the load of an older save does not.
TEST_F(SimOrdersTest, AnExportTellsWhereItsOrdersPlayFrom) {
    // The seed is the game's number, so the 5 given here returns in the advice on how to play the
    // export.
    ASSERT_EQ(sim("--seed 5 --player 2 --days 10 --export-orders -"), 0) << err;
    EXPECT_NE(out.find("\n# Game number 5: play them with kestrova-sim --seed 5 --orders FILE.\n"),
              std::string::npos)
        << out;
    ASSERT_EQ(sim("--load '" KESTROVA_SOURCE_DATA "/../tests/compat/v3-game.kestrova' --days 10 "
                  "--player 2 --export-orders -"),
              0)
        << err;
    EXPECT_NE(out.find("\n# Game number 77, begun otherwise than a new game (at the load of an "
                       "older save, or with other settings): its orders play it again only from "
                       "its own start, which its save keeps (kestrova-sim --replay SAVE).\n"),
              std::string::npos)
        << out;
    // The order given after the load is exported all the same. Only its end is matched, as the
    // date depends on the day the save was made.
    EXPECT_NE(out.find(" player1 start_as 2"), std::string::npos) << out;
}

// A loaded game is the start: orders before its day are refused, the
// others given on theirs.
TEST_F(SimOrdersTest, OrdersPlayOnALoadedGame) {
    // Thirty days from January 1 make January 31 the loaded game's first day.
    ASSERT_EQ(sim("--player 6 --days 30 --save '" + path("game.kestrova") + "' --quiet"), 0) << err;
    const std::string orders = write("orders.txt",
                                     "2066-01-15 player1 pause\n"
                                     "2066-01-31 player1 set_orders 2 tax=20  # Portugal\n"
                                     "2066-02-10 player1 set_orders 3 tax=25\n");
    // January 15 is over and refuses the whole file. January 31 is the first day itself and still
    // allowed, as the second run shows.
    EXPECT_EQ(sim("--load '" + path("game.kestrova") + "' --orders " + orders), 1);
    EXPECT_NE(err.find("orders.txt:1: 2066-01-15 comes before the run's first day, 2066-01-31"),
              std::string::npos)
        << err;
    // Same name, so the path in orders now leads to this text, without the line that came too
    // early.
    write("orders.txt",
          "2066-01-31 player1 set_orders 2 tax=20  # Portugal\n"
          "2066-02-10 player1 set_orders 3 tax=25\n");
    // Twenty days reach February 20, past the second order's day. No --player is given: player 1's
    // lead of group 6 comes from the save, or the orders would be refused and named on standard
    // error.
    ASSERT_EQ(sim("--load '" + path("game.kestrova") + "' --orders " + orders +
                  " --days 20 --dump - --quiet"),
              0)
        << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("\"name\": \"Portugal\",\n      \"group\": 6,"), std::string::npos);
    const size_t portugal = out.find("\"name\": \"Portugal\"");
    const size_t spain = out.find("\"name\": \"Spain\"");
    ASSERT_NE(portugal, std::string::npos);
    ASSERT_NE(spain, std::string::npos);
    EXPECT_NE(out.find("\"tax\": 20,", portugal), std::string::npos);
    // The first tax of 20 after Portugal's name must come before Spain's name; otherwise it would
    // belong to a later country of the dump.
    EXPECT_LT(out.find("\"tax\": 20,", portugal), spain);
    EXPECT_NE(out.find("\"tax\": 25,", spain), std::string::npos);
}

// The examples the manual and the README show are orders the rules take.
TEST_F(SimOrdersTest, TheDocumentedExamplesPlayWithoutARefusal) {
    const std::string manual = read(KESTROVA_SOURCE_DATA "/help/index.html");
    const std::string open = "<pre class=\"example\">\n";
    const size_t start = manual.find(open);
    ASSERT_NE(start, std::string::npos);
    // Takes the text between the opening tag and the next closing one; the length leaves out both
    // the block's position and the tag itself.
    std::string example =
        manual.substr(start + open.size(), manual.find("</pre>", start) - start - open.size());
    // The ampersand comes last: text shown as "&amp;lt;" must end as "&lt;", and with the
    // ampersand first it would be turned on into "<".
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t at = example.find(entity); at != std::string::npos;
             at = example.find(entity, at))
            example.replace(at, std::string(entity).size(), text);
    ASSERT_NE(example.find("player2 buy"), std::string::npos) << example;
    // Status 0 alone would not do, since play goes on after a refusal; the empty standard error is
    // what shows that every order was taken.
    EXPECT_EQ(sim("--orders " + write("manual.txt", example) + " --days 100 --quiet"), 0) << err;
    EXPECT_EQ(err, "");

    const std::string readme = read(KESTROVA_SOURCE_DATA "/../README.md");
    const size_t at = readme.find("    # player 1 leads the European Union");
    ASSERT_NE(at, std::string::npos);
    std::string lines;
    // Takes lines as long as they begin with four spaces, the indent of a code block, and strips
    // it. The first line without it ends the example.
    for (size_t line = at; readme.compare(line, 4, "    ") == 0;) {
        const size_t end = readme.find('\n', line);
        lines += readme.substr(line + 4, end - line - 4) + "\n";
        line = end + 1;
    }
    // Guards the loop above: a block cut short by a lost indent, or one that has grown, is noticed
    // here instead of being played as it is.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
    EXPECT_EQ(sim("--orders " + write("readme.txt", lines) + " --days 100 --quiet"), 0) << err;
    EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace kestrova
