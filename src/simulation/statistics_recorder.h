#pragma once

#include "world/statistics.h"
#include "world/tables.h"

namespace kestrova {

class day;

// The figures of every group in use as the countries and groups stand now,
// dated today, with the month's tally of events. A group is in use when it
// exists within today's group range and is alive or holds a country; a
// group the editor deleted this month follows, with its counts alone. Reads
// only: nothing the rules use changes.
MonthFigures month_figures(const CountryTable& countries, const GroupTable& groups,
                           const day& today);

// At the end of a month (after its last day was played): adds the month's
// figures to today.statistics and starts the next month's tally. Nothing
// when today.recording is off or the world has no country.
void record_month(const CountryTable& countries, day& today);
void record_month(const CountryTable& countries, const GroupTable& groups, day& today);

}  // namespace kestrova
