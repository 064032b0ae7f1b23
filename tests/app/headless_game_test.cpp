#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_game.h"
#include "app/world_json.h"
#include "support/last_country.h"

namespace kestrova {
namespace {

std::string log_date(const Event& e) {
    return date_text(e.year, e.month, e.day_of_month);
}

// Every country gets a small square somewhere on a map of the game's size.
MapRaster grid_map() {
    const int W = 1160, H = 740;
    std::vector<uint8_t> frontier(size_t(W) * H, 1);
    for (int i = 2; i <= 158; ++i) {
        const int cx = 20 + (i * 97) % 1120, cy = 20 + (i * 61) % 700;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) frontier[size_t(y) * W + size_t(x)] = uint8_t(i);
    }
    return MapRaster(W, H, std::move(frontier), {});
}

std::string play(std::optional<uint32_t> seed, int days) {
    HeadlessGame game(seed);
    game.use_map(grid_map());
    game.warp();
    game.start();
    EXPECT_EQ(game.play(days), days);
    std::ostringstream out;
    write_world_json(out, game.world);
    return out.str();
}

TEST(HeadlessGameTest, TheSameSeedPlaysTheSameGame) {
    const std::string first = play(std::nullopt, 200);
    EXPECT_EQ(first, play(std::nullopt, 200));
    EXPECT_EQ(play(7, 200), play(7, 200));
    EXPECT_NE(first, play(7, 200));
}

TEST(HeadlessGameTest, ComputerLedPlayWagesWar) {
    HeadlessGame game;
    game.use_map(grid_map());
    game.warp();
    std::vector<std::string> lines;
    game.world.today.on_history = [&](std::string_view e) { lines.emplace_back(e); };
    game.start();
    game.set_days_per_step(5);
    game.play(365);
    const auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has(" sending troops to "));
    EXPECT_TRUE(has(" attacking "));
    EXPECT_TRUE(has(" conquered by ") || has(" surrenders!") || has(" too weak to fight "));
    EXPECT_EQ(game.world.today.year, 2067);
}

// The headless game keeps the same log as the desktop: the start's own line
// first, under the first day, then every entry written once.
TEST(HeadlessGameTest, ItsLogIsTheDesktopsFromTheStartsLineOn) {
    HeadlessGame game;
    game.use_map(grid_map());
    game.warp();
    std::vector<std::string> written;
    game.world.today.on_history = [&](std::string_view e) { written.emplace_back(e); };
    game.start();
    game.set_days_per_step(7);
    game.play(120);
    const Chronicle& log = game.world.today.chronicle;
    ASSERT_GT(log.size(), 1u);
    EXPECT_EQ(log.text(0), "The day it all started...");
    EXPECT_EQ(log_date(log.entry(0).event), "January 1, 2066");
    std::vector<std::string> texts;
    for (size_t i = 1; i < log.size(); ++i)
        if (!log.text(i).empty()) texts.emplace_back(log.text(i));
    EXPECT_EQ(texts, written);
    EXPECT_EQ(game.world.today.history, day::history_empty);
}

TEST(HeadlessGameTest, PlayStopsWhenTheGameEnds) {
    HeadlessGame game;
    game.use_map(grid_map());
    // Hand the whole world but one country to one group, and let the last
    // fall: Spain's centre lies 97 by 61 pixels from Portugal's, 35 x 114 =
    // 3990 away, which at Spain's technology of 70 takes trunc(3 / 0.7) + 2
    // = 6 days. The wave lands on the fifth and Portugal falls on the sixth.
    day& today = game.world.today;
    leave_one_country(game.world);
    std::string ending;
    game.on_end = [&](const std::string& text) { ending = text; };
    game.start();
    game.set_days_per_step(10);
    const int64_t played = game.play(1000);
    EXPECT_TRUE(game.ended());
    EXPECT_EQ(ending, "European Union CONQUERED THE WHOLE WORLD! GAME OVER...");
    EXPECT_EQ(played, 6);
    EXPECT_EQ(today.paused, 1);
}

}  // namespace
}  // namespace kestrova
