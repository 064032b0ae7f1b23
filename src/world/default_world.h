#pragma once

namespace kestrova {

class World;

// Fills an empty world with the weapons, ideologies, groups and countries of
// 1970, each country with its peace-time army.
void build_default_world(World& world);

}  // namespace kestrova
