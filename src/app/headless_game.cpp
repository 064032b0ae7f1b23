#include "app/headless_game.h"

#include <algorithm>

#include "platform/image_file.h"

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
}

void HeadlessGame::start() {
    world.today.playing = 1;
    world.today.paused = 0;
}

void HeadlessGame::step() {
    running_.step();
}

void HeadlessGame::play_day() {
    drain_history_into_chronicle(world.today);
    running_.play_day();
}

int64_t HeadlessGame::play(int64_t max_days, int days_per_step) {
    day& today = world.today;
    const int32_t first_day = today.day_count;
    while (!ended_ && today.paused == 0 && today.day_count - first_day < max_days) {
        const int64_t left = max_days - (today.day_count - first_day);
        today.extra_days_per_step = int16_t(std::min<int64_t>(days_per_step, left) - 1);
        running_.step();
    }
    return today.day_count - first_day;
}

}  // namespace kestrova
