/*
 * Checks how argument lists become game options, and that the simulator's parser agrees on game
 * numbers. The game's parser returns one GameOptions whose error text is empty on success, while
 * the simulator's returns a variant holding either its options or an error string. Most checks are
 * tables of rows run through the parsers, so a new spelling or refusal is covered by adding a row.
 * The usage texts are searched too, so that the help keeps naming what the parsers accept.
 */
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "app/sim_options.h"

namespace kestrova {
namespace {

TEST(GameOptionsTest, ReadsTheSeedAndTheHelp) {
    EXPECT_FALSE(parse_game_options({}).seed.has_value());
    // The seed is an optional, and an empty one never equals a number, so this also fails if no
    // seed was read.
    EXPECT_EQ(parse_game_options({"--seed", "7"}).seed, 7u);
    EXPECT_EQ(parse_game_options({"--seed", "4294967295"}).seed, 4294967295u);
    EXPECT_TRUE(parse_game_options({"--help"}).help);
    EXPECT_TRUE(parse_game_options({"-h"}).help);
    EXPECT_TRUE(parse_game_options({"--seed", "3", "--help"}).error.empty());
}

TEST(GameOptionsTest, ResetSettingsIsAskedForAndToldInTheHelp) {
    struct Case {
        std::vector<std::string> arguments;
        bool reset;
    };
    const Case cases[] = {{{}, false},
                          {{"--reset-settings"}, true},
                          {{"--seed", "5", "--reset-settings"}, true},
                          {{"--seed", "5"}, false}};
    for (const Case& c : cases) {
        const GameOptions options = parse_game_options(c.arguments);
        EXPECT_TRUE(options.error.empty()) << options.error;
        // The argument count names the failing row: the four rows hold 0, 1, 3 and 2 arguments, so
        // keep the counts distinct when adding one.
        EXPECT_EQ(options.reset_settings, c.reset) << c.arguments.size();
    }
    // With the flag first, this shows that it does not swallow the argument after it.
    EXPECT_EQ(parse_game_options({"--reset-settings", "--seed", "9"}).seed, 9u);
    EXPECT_NE(std::string(game_usage).find("--reset-settings"), std::string::npos);
}

TEST(GameOptionsTest, RefusesEveryOtherArgumentWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Messages are compared whole here, so any rewording must be made in these rows too.
    // 4294967296 is one past the largest uint32_t and would wrap to 0 if it were merely narrowed.
    const Case cases[] = {
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a game number from 1 to 4294967295"},
        {{"--seed", "4294967296"},
         "--seed: '4294967296' is not a game number from 1 to 4294967295"},
        {{"--seed", "12abc"}, "--seed: '12abc' is not a game number from 1 to 4294967295"},
        {{"--seed", ""}, "--seed: '' is not a game number from 1 to 4294967295"},
        {{"--days", "3"}, "unknown argument '--days'"},
        {{"game.kestrova"}, "unknown argument 'game.kestrova'"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_game_options(c.arguments).error, c.error);
}

// Both programs read a game number alike: 1 to 4294967295 in digits alone;
// 0 is refused with a message of its own.
TEST(GameOptionsTest, BothProgramsReadGameNumbersAlike) {
    struct Case {
        std::string text;
        std::optional<uint32_t> number;  // nothing: refused
        std::string error;
    };
    // For refused rows the error is only the start of the expected message. 99999999999999999999
    // does not fit in 64 bits either, so it catches a parser that checks the range only after a
    // wider sum has overflowed.
    const Case cases[] = {
        {"1", 1u, ""},
        {"2", 2u, ""},
        {"4294967295", 4294967295u, ""},
        {"0", std::nullopt, "--seed: 0 is no game number; games are numbered from 1 to 4294967295"},
        {"00", std::nullopt, "--seed: '00' is not a game number from 1 to 4294967295"},
        {"4294967296", std::nullopt, "--seed: '4294967296' is not a game number"},
        {"99999999999999999999", std::nullopt,
         "--seed: '99999999999999999999' is not a game number"},
        {"+5", std::nullopt, "--seed: '+5' is not a game number"},
        {" 5", std::nullopt, "--seed: ' 5' is not a game number"},
        {"5 ", std::nullopt, "--seed: '5 ' is not a game number"},
        {"0x10", std::nullopt, "--seed: '0x10' is not a game number"},
        {"seven", std::nullopt, "--seed: 'seven' is not a game number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GameOptions game = parse_game_options({"--seed", c.text});
        const auto sim = parse_sim_options({"--seed", c.text});
        if (c.number) {
            EXPECT_EQ(game.error, "");
            EXPECT_EQ(game.seed, c.number);
            // Stops the test here on a refusal, because std::get on the next line would throw. The
            // streamed error is read only when the assertion fails, when the variant holds the
            // string.
            ASSERT_TRUE(std::holds_alternative<SimOptions>(sim)) << std::get<std::string>(sim);
            EXPECT_EQ(std::get<SimOptions>(sim).seed, c.number);
        } else {
            EXPECT_FALSE(game.seed);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with the expected text.
            EXPECT_EQ(game.error.rfind(c.error, 0), 0u) << game.error;
            ASSERT_TRUE(std::holds_alternative<std::string>(sim));
            EXPECT_EQ(std::get<std::string>(sim).rfind(c.error, 0), 0u)
                << std::get<std::string>(sim);
        }
    }
    EXPECT_NE(std::string(game_usage).find("1 to 4294967295"), std::string::npos);
    EXPECT_NE(sim_usage().find("1 to 4294967295"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
