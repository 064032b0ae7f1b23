#pragma once

#include <string>
#include <string_view>

#include "world/statistics.h"

namespace kestrova {

class World;

// The CSV's first line, without its CRLF.
extern const std::string_view statistics_csv_header;

// Whether a file that begins with these bytes may be replaced by the
// statistics: it is empty or an earlier statistics CSV, nothing else.
bool replaceable_by_statistics(std::string_view start);

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line break (RFC 4180); as it is otherwise.
std::string csv_field(std::string_view text);

// The game's statistics as CSV: a header row, then a row per month (a year
// for the rows older than the monthly span) and group, oldest first, lines
// ending in CRLF. group is the group's slot, or from 256 on a group the
// editor deleted; group_name is its name now, or the deleted group's ("" when
// the game has no such group).
std::string statistics_csv(const Statistics& statistics, const World& world);

}  // namespace kestrova
