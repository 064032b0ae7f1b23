#include "app/game_options.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(GameOptionsTest, ReadsTheSeedAndTheHelp) {
    EXPECT_FALSE(parse_game_options({}).seed.has_value());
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
        EXPECT_EQ(options.reset_settings, c.reset) << c.arguments.size();
    }
    EXPECT_EQ(parse_game_options({"--reset-settings", "--seed", "9"}).seed, 9u);
    EXPECT_NE(std::string(game_usage).find("--reset-settings"), std::string::npos);
}

TEST(GameOptionsTest, RefusesEveryOtherArgumentWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: '4294967296' is not a number from 0 to 4294967295"},
        {{"--seed", "12abc"}, "--seed: '12abc' is not a number from 0 to 4294967295"},
        {{"--seed", ""}, "--seed: '' is not a number from 0 to 4294967295"},
        {{"--days", "3"}, "unknown argument '--days'"},
        {{"game.kestrova"}, "unknown argument 'game.kestrova'"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_game_options(c.arguments).error, c.error);
}

}  // namespace
}  // namespace kestrova
