/*
 * Runs a game without a window: it takes the map's bounds, warps to the start, gives player 1's
 * orders and plays days. The calls come in that order, load_map or use_map, warp, start and play,
 * and work on the one shared world. An alert from the services marks the game as ended, and play
 * looks at that mark before each further step or day.
 */
#include "app/headless_game.h"

#include <algorithm>

#include "platform/image_file.h"
#include "world/country_search.h"
#include "world/game_archive.h"
#include "world/group.h"

namespace kestrova {

HeadlessGame::HeadlessGame(std::optional<uint32_t> seed) : running_(world) {
    world.today.services = &services;
    start_.build(seed);
    services.on_alert = [this](const std::string& text) {
        ended_ = true;
        if (on_end) on_end(text);
    };
}

bool HeadlessGame::load_map(const std::string& data_dir, std::string& error) {
    const std::string path = data_dir + "/frontier.tif";
    auto raster = load_grey_raster(path, world.today.map_width, world.today.map_height, error);
    if (!raster) return false;
    // The relief is left empty: this raster serves the scan and the check below and is then
    // dropped.
    const MapRaster map(raster->width, raster->height, std::move(raster->pixels), {});
    use_map(map);
    if (const std::string fault = map_fault(map, world); !fault.empty()) {
        error = path + " " + fault + "; it must be the game's 8-bit grey frontier raster";
        return false;
    }
    return true;
}

void HeadlessGame::use_map(const MapRaster& raster) {
    start_.scan(raster);
}

void HeadlessGame::warp() {
    start_.warp();
    capture_start(world);
}

CommandResult HeadlessGame::order(const Command& command) {
    return execute(world, {Giver::player(1), command});
}

void HeadlessGame::start(std::optional<uint8_t> player_group) {
    const day& today = world.today;
    const bool running = today.playing == 1 && today.paused == 0;
    if (player_group) {
        order(StartAs{*player_group});
    } else if (const auto led = group_led_by(world, 1)) {
        if (!running) order(StartAs{*led});
    } else {
        bool anyone = false;
        for (int g = today.first_group; g <= today.last_group; ++g)
            if (const Group* group = world.groups[size_t(g)].get()) anyone |= group->player != 0;
        if (!running || anyone) order(StartWatching{});
    }
}

void HeadlessGame::set_days_per_step(int days) {
    const day& today = world.today;
    // The setting counts the days beyond the first, so 1 day a step is stored as 0 and 10 days as
    // 9. Clamping before the narrowing holds a huge request at the maximum.
    const auto extra =
        int16_t(std::clamp(days, 1, int(ClockSettings::max_extra_days_per_step) + 1) - 1);
    if (today.extra_days_per_step != extra) order(SetSpeed{today.pulses_per_day, extra});
}

int64_t HeadlessGame::play(int64_t max_days) {
    day& today = world.today;
    const int32_t first_day = today.day_count;
    // Whole steps run while more days are left than the extra ones. With 10 days a step and 25
    // asked for, steps start with 25 and 15 left, and the last 5 are played singly.
    const auto left = [&] { return max_days - (today.day_count - first_day); };
    while (!ended_ && today.paused == 0 && left() > today.extra_days_per_step) running_.step();
    // The days that do not make a whole step, as a step plays them.
    if (!ended_ && today.paused == 0 && left() > 0) {
        drain_history_into_chronicle(today);
        while (!ended_ && today.paused == 0 && left() > 0) running_.play_day();
    }
    return today.day_count - first_day;
}

}  // namespace kestrova
