/*
 * Checks how a list of command-line words becomes either a filled SimOptions or a message, the two
 * alternatives of the variant that parse_sim_options returns. Accepted command lines go through
 * parse_ok, which unwraps the options so that a test can compare them field by field. Refused ones
 * stand in a table beside a piece of the message each must give. No game is played here.
 */
#include <gtest/gtest.h>

#include "app/sim_options.h"

namespace kestrova {
namespace {

// A refusal is recorded as a failure with its message, and a default SimOptions comes back, so the
// caller's checks still run instead of std::get throwing.
SimOptions parse_ok(const std::vector<std::string>& args) {
    const auto parsed = parse_sim_options(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
    return std::holds_alternative<SimOptions>(parsed) ? std::get<SimOptions>(parsed) : SimOptions{};
}

TEST(SimOptionsTest, Defaults) {
    const SimOptions o = parse_ok({});
    EXPECT_EQ(o.days, 365);
    EXPECT_FALSE(o.until_end);
    EXPECT_FALSE(o.player_group);
    EXPECT_EQ(o.level, 1);
    EXPECT_EQ(o.speed, 1);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.dump);
    EXPECT_FALSE(o.history);
}

TEST(SimOptionsTest, EveryOption) {
    const SimOptions o =
        parse_ok({"--days", "3650", "--until-end", "--player", "6", "--level", "easy", "--speed",
                  "3", "--seed", "42", "--data", "/tmp/qvs", "--history", "--dump", "-"});
    EXPECT_EQ(o.days, 3650);
    EXPECT_TRUE(o.days_given);
    EXPECT_TRUE(o.until_end);
    EXPECT_EQ(o.player_group, 6);
    // The level's numbers run against its difficulty: easy is 2, the default 1 and hard 0.
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.speed, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.data_dir, "/tmp/qvs");
    EXPECT_TRUE(o.history);
    EXPECT_EQ(o.dump, "-");
    EXPECT_EQ(parse_ok({"--level", "hard"}).level, 0);
    EXPECT_EQ(parse_ok({"--days", "0"}).days, 0);
    EXPECT_TRUE(parse_ok({"--help"}).help);
    EXPECT_EQ(parse_ok({"--stats", "-"}).stats, "-");
    EXPECT_FALSE(parse_ok({}).stats);
    EXPECT_EQ(parse_ok({"--events", "-", "--days", "3"}).events, "-");
    EXPECT_EQ(parse_ok({"--days", "3", "--events", "run.jsonl"}).events, "run.jsonl");
    EXPECT_FALSE(parse_ok({}).events);
}

TEST(SimOptionsTest, BadInputIsRefusedWithAReason) {
    // Each message is only a part of the one expected. The twenty nines are all digits but exceed
    // 64 bits, so a number too large must be refused like a malformed one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--days"}, "--days needs"},
        {{"--days", "-1"}, "--days: '-1'"},
        {{"--days", "12x"}, "--days: '12x'"},
        {{"--days", "99999999999999999999"}, "--days"},
        {{"--level", "brutal"}, "'brutal' is not easy"},
        {{"--speed", "0"}, "--speed: '0'"},
        // The speed's order takes at most 100 days a step.
        {{"--speed", "101"}, "--speed: '101' is not a number of days from 1 to 100"},
        {{"--player", "abc"}, "--player: 'abc'"},
        {{"--seed", "-3"}, "--seed: '-3'"},
        {{"--dump"}, "--dump needs"},
        {{"--stats"}, "--stats needs"},
        {{"--stats", ""}, "--stats needs"},
        {{"--events"}, "--events needs a file name"},
        {{"--events", ""}, "--events needs a file name"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = parse_sim_options(args);
        // This has to stop the test: std::get below would throw if the arguments had been
        // accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << args[0];
        EXPECT_NE(std::get<std::string>(parsed).find(message), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

}  // namespace
}  // namespace kestrova
