#pragma once

#include <functional>

#include "world/order.h"
#include "world/world.h"

namespace kestrova {

// The English text of a refusal, for the windows to translate and show.
const char* refusal_text(Refusal refusal);

// What execute() would refuse, without carrying anything out: for a window
// that must ask the player before an order (a deletion) yet show a refusal
// first.
CommandResult check(const World& world, const Order& order);

// Checks the order against the rules and, when it stands, carries it out.
// An order for a country or group is refused unless its giver leads that
// group (the editor excepted); the editor's changes only the editor gives.
CommandResult execute(World& world, const Order& order);

}  // namespace kestrova
