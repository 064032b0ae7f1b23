#pragma once

#include <ostream>

namespace kestrova {

class World;

// The world as JSON: the date, then every country of the in-use range in
// index order, the groups and the politics of their ranges.
void write_world_json(std::ostream& out, const World& world);

}  // namespace kestrova
