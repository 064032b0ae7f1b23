#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "map/map_raster.h"
#include "platform/alerts.h"
#include "platform/desktop.h"
#include "platform/image_file.h"
#include "world/world.h"

namespace kestrova::testing {

// The default world on the real map, with the desktop's services, as the
// game has it after start-up (warped when asked). For the windows' tests.
class DesktopWorld {
public:
    explicit DesktopWorld(bool warped = false) {
        const std::string folder = std::string(KESTROVA_SOURCE_DATA) + "/qvs/";
        std::string error;
        auto frontier = load_grey_raster(folder + "frontier.tif", 1160, 740, error);
        auto bump = load_grey_raster(folder + "bump.tif", 1160, 740, error);
        if (!frontier || !bump) throw std::runtime_error("test rasters: " + error);
        raster = std::make_unique<MapRaster>(1160, 740, std::move(frontier->pixels),
                                             std::move(bump->pixels));
        desktop.raster = raster.get();
        world.today.app_dir();
        start.build(std::nullopt);
        start.scan(*raster);
        if (warped) start.warp();
    }

    World world;
    Desktop desktop{world};
    std::unique_ptr<MapRaster> raster;
    GameStart start{world};
};

// Answers the alerts shown while it lives, from a script of button indices
// (then 0), and keeps their texts and buttons; counts beeps.
class AlertRecorder {
public:
    AlertRecorder() {
        set_alert_hook([this](const std::string& text, const std::vector<std::string>& buttons) {
            texts.push_back(text);
            buttons_shown.push_back(buttons);
            if (answers.empty()) return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        set_beep_hook([this] { ++beeps; });
    }
    ~AlertRecorder() {
        set_alert_hook({});
        set_beep_hook({});
    }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    std::deque<int> answers;
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> buttons_shown;
    int beeps = 0;
};

}  // namespace kestrova::testing
