#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "world/game_rng.h"
#include "world/services.h"

namespace kestrova {

// The desktop's side of what the simulation asks: messages become queued
// events for the named window, alerts are modal boxes, draws come from the
// world's generator.
class DesktopServices : public Services {
public:
    explicit DesktopServices(GameRng& rng) : rng_(rng) {}

    void set_window(WindowId id, QObject* window);
    QObject* window(WindowId id) const;

    void post_message(WindowId to, Message message) override;
    int alert(const std::string& text, const std::vector<std::string>& buttons) override;
    int32_t random() override { return rng_.next(); }

    // While set, the rules' messages and alerts reach nobody (a replay's
    // seek, whose windows are shown the day it lands on, not each day on
    // the way); the random numbers are drawn as ever.
    bool quiet = false;

private:
    GameRng& rng_;
    std::array<QPointer<QObject>, 4> windows_;
};

}  // namespace kestrova
