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

// Told of every order execute() is given, with its outcome, after it was
// carried out (or refused). One at a time; setting one replaces the last,
// an empty function removes it. Returns the one it replaced.
using CommandObserver = std::function<void(const World&, const Order&, const CommandResult&)>;
CommandObserver set_command_observer(CommandObserver observer);

}  // namespace kestrova
