// Recording the events and the statistics reads the game and changes none
// of it, however many days a clock step plays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_game.h"
#include "app/world_json.h"

namespace kestrova {
namespace {

struct Played {
    std::string history;
    std::string dump;
    Statistics statistics;
};

Played decade(bool recording, int days_per_step) {
    HeadlessGame game;
    std::string error;
    EXPECT_TRUE(game.load_map(KESTROVA_SOURCE_DATA "/qvs", error)) << error;
    game.warp();
    game.world.today.recording = recording;
    Played p;
    game.world.today.on_history = [&](std::string_view entry) {
        p.history += date_text(game.world.today) + "\t" + std::string(entry) + "\n";
    };
    game.start();
    game.set_days_per_step(days_per_step);
    game.play(3650);
    std::ostringstream json;
    write_world_json(json, game.world);
    p.dump = json.str();
    p.statistics = game.world.today.statistics;
    return p;
}

TEST(RecordingTest, ADecadePlaysTheSameWithRecordingOnOrOff) {
    const Played on = decade(true, 1);
    const Played off = decade(false, 1);
    EXPECT_EQ(on.history, off.history);
    EXPECT_EQ(on.dump, off.dump);
    EXPECT_TRUE(off.statistics.empty());
    // 2 January 2066 to 1 January 2076: the ten years' months have ended.
    ASSERT_EQ(on.statistics.monthly().size(), 120u);
    EXPECT_EQ(on.statistics.monthly().front().year, 2066);
    EXPECT_EQ(on.statistics.monthly().front().month, 1);
    EXPECT_EQ(on.statistics.monthly().back().year, 2075);
    EXPECT_EQ(on.statistics.monthly().back().month, 12);
}

// A step of many days ends months inside it: each is recorded as it ends.
TEST(RecordingTest, LongStepsRecordTheSameMonths) {
    const Played daily = decade(true, 1);
    for (const int days : {7, 45}) {
        const Played stepped = decade(true, days);
        ASSERT_EQ(stepped.dump, daily.dump) << days;
        EXPECT_TRUE(stepped.statistics == daily.statistics) << days;
    }
}

}  // namespace
}  // namespace kestrova
