#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/game_rng.h"
#include "world/services.h"

namespace kestrova {

// Services without a desktop: messages are dropped, alerts are handed to a
// listener and answered with their first button, draws come from the world.
class HeadlessServices : public Services {
public:
    explicit HeadlessServices(GameRng& rng) : rng(rng) {}

    void post_message(WindowId, Message) override {}
    int alert(const std::string& text, const std::vector<std::string>&) override {
        if (on_alert) on_alert(text);
        return 0;
    }
    int32_t random() override { return rng.next(); }

    GameRng& rng;
    std::function<void(const std::string&)> on_alert;
};

}  // namespace kestrova
