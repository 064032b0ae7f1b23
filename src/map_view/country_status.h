#pragma once

#include <QString>
#include <QStringList>

#include "map/country_report.h"

namespace kestrova {

// The report of the country under the pointer in the player's words: one
// part each for the name, the side, the army, the enemy troops, war and
// occupation, and every wave on its way.
QStringList country_status_parts(const CountryReport& report);
// The parts on one line, for the status line under the map: the state and
// the waves on their way before the army figures, so that a line cut at the
// window's width keeps the days of arrival.
QString country_status_line(const CountryReport& report);
// One part a line, for the tooltip beside the pointer.
QString country_tooltip(const CountryReport& report);
// Plain text as a tooltip shows it: names are data, never markup, and the
// lines stay as they are.
QString tooltip_markup(const QString& plain);
// ", arrives February 5, 1970": added to the drag label at the target.
QString arrival_suffix(const Calendar& date);

}  // namespace kestrova
