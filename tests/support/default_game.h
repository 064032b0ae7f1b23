#pragma once

#include <cstdint>
#include <optional>

#include "simulation/running.h"
#include "support/tiny_world.h"
#include "world/default_world.h"
#include "world/world.h"

namespace kestrova::testing {

// Draws from the world's own generator, as the desktop and the runner do,
// so that the generator's state is the game's.
class WorldDraws : public FakeServices {
public:
    explicit WorldDraws(World& world) : world_(world) {}
    int32_t random() override { return world_.rng.next(); }

private:
    World& world_;
};

// The default world of 1970 without its map, led by the computer, its
// clock running.
struct DefaultGame {
    explicit DefaultGame(std::optional<uint32_t> seed = {}) {
        world.today.services = &services;
        build_default_world(world);
        if (seed) world.rng.seed(*seed);
        world.today.playing = 1;
        world.today.paused = 0;
    }
    void play(int days) {
        for (int d = 0; d < days && world.today.paused == 0; ++d) clock.step();
    }
    World world;
    WorldDraws services{world};
    Running clock{world.countries, world.today};
};

}  // namespace kestrova::testing
