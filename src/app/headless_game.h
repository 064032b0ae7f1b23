#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "app/headless_services.h"
#include "map/map_raster.h"
#include "simulation/command.h"
#include "simulation/running.h"
#include "world/world.h"

namespace kestrova {

// The game without a desktop: the default world, its map bounds, the warp
// and the clock's steps, as the start dialog would start them.
class HeadlessGame {
public:
    explicit HeadlessGame(std::optional<uint32_t> seed = std::nullopt);

    // Reads frontier.tif from the folder and sets every country's bounds and
    // centre; false, with the reason in error, when the raster is unusable.
    bool load_map(const std::string& data_dir, std::string& error);
    // Or from a raster already in memory.
    void use_map(const MapRaster& raster);

    // The warp, after which the world is its game's start (capture_start).
    void warp();
    // The clock starts, by an order as the start dialog's button gives it:
    // group `player_group`, when given, is led by player 1 (StartAs);
    // otherwise a game player 1 leads goes on, and one nobody leads is the
    // computer's (StartWatching). Nothing is ordered for a game already
    // running as asked.
    void start(std::optional<uint8_t> player_group = std::nullopt);
    // Days per clock step, by a SetSpeed order when it changes them.
    void set_days_per_step(int days);
    // Plays up to max_days days, a clock step at a time (its days as the
    // speed says) and the days left one by one; stops early when the game
    // ends or stands. Returns the days played.
    int64_t play(int64_t max_days);
    // The same at days_per_step days a step, set by its order first.
    int64_t play(int64_t max_days, int days_per_step) {
        set_days_per_step(days_per_step);
        return play(max_days);
    }
    // By player 1's order, like every setting of a run.
    CommandResult order(const Command& command);
    bool ended() const { return ended_; }

    World world;
    HeadlessServices services{world.rng};
    // Told the text of the end-of-game alert.
    std::function<void(const std::string&)> on_end;

private:
    GameStart start_{world};
    Running running_;
    bool ended_ = false;
};

}  // namespace kestrova
