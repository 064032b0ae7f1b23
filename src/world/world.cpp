#include "world/world.h"

namespace kestrova {

void World::reset() {
    for (auto& c : countries) c.reset();
    for (auto& g : groups) g.reset();
    for (auto& p : politics) p.reset();
    for (auto& w : weapons) w.reset();

    Services* services = today.services;
    std::string app_path = std::move(today.app_path);
    auto on_history = std::move(today.on_history);
    today = day(1970);
    today.services = services;
    today.app_path = std::move(app_path);
    today.on_history = std::move(on_history);
    rng = GameRng();
}

}  // namespace kestrova
