#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kestrova {

class World;
struct Event;

// The world as JSON: the date, then every country of the in-use range in
// index order, the groups and the politics of their ranges.
void write_world_json(std::ostream& out, const World& world);

// One event as one line of JSON, without the newline: its date, kind, the
// countries, groups and politic it names (each by name and index, null for
// none) as the world has them now, and its text.
std::string event_json(const Event& event, std::string_view text, const World& world);

// Whether a file that begins with these bytes may be replaced by the events
// (by the dump): it is empty or holds events (a dump) as written above,
// nothing else.
bool replaceable_by_events(std::string_view start);
bool replaceable_by_dump(std::string_view start);

}  // namespace kestrova
