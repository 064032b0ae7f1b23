#pragma once

#include <array>

namespace kestrova {

class World;

// Every group's share of the world's power, in percent, as the daily group
// figures would find it from the armies the countries hold now: each
// country's power figure summed per owner over the in-use ranges. Writes
// nothing, so the start dialog can show it before the rules have run a day.
std::array<float, 256> preview_power_shares(const World& world);

}  // namespace kestrova
