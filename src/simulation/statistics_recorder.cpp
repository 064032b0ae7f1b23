/*
 * Turns the state of the world at a month's end into one set of figures per group and adds it to
 * the game's statistics. month_figures() first sums the countries by group number, then builds a
 * standing from each group's sums, its own record and the month's event tally. record_month()
 * stores the result and clears the tally, so the next month counts from zero. Running::play_day()
 * calls it after the last day of the month has been played.
 */
#include "simulation/statistics_recorder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {

// What the countries add up to before the kinds are cut to Army's widths.
struct Sums {
    int32_t countries = 0;
    uint64_t population = 0;
    std::array<int64_t, unit_kinds> army{};
    int64_t money = 0;
    int64_t gnp = 0;
    double tech = 0;
};

int32_t saturated(int64_t v) {
    // Values beyond 32 bits stop at the limit instead of wrapping: 3000000000 becomes 2147483647.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace

MonthFigures month_figures(const CountryTable& countries, const GroupTable& groups,
                           const day& today) {
    // Indexed directly by group number, with room for every value of eight bits, so a country
    // whose group lies outside first_group..last_group still adds up harmlessly apart.
    std::array<Sums, 256> sums{};
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        if (!c) continue;
        Sums& s = sums[c->group];
        s.countries += 1;
        s.population += c->population;
        s.army[size_t(Unit::infantry)] += c->infantry;
        s.army[size_t(Unit::tank)] += c->tank;
        s.army[size_t(Unit::marine)] += c->marine;
        s.army[size_t(Unit::airforce)] += c->airforce;
        s.army[size_t(Unit::missile)] += c->missile;
        s.army[size_t(Unit::nuke)] += c->nuke;
        s.army[size_t(Unit::dca)] += c->dca;
        s.money += c->money;
        s.gnp += c->pnb;
        s.tech += c->tech_level;
    }

    MonthFigures figures;
    figures.year = today.year;
    figures.month = int8_t(today.month);
    const EventTally& tally = today.month_tally;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = groups[size_t(g)].get();
        const Sums& s = sums[size_t(g)];
        // A group marked dead is still listed while it holds a country, and a living one is listed
        // even with none.
        if (!group || (group->alive == 0 && s.countries == 0)) continue;
        GroupStanding standing;
        standing.group = uint8_t(g);
        standing.countries = s.countries;
        standing.population = s.population;
        standing.power_share = group->power_share;
        standing.army.infantry = s.army[size_t(Unit::infantry)];
        // The kinds other than infantry are clamped to 32 bits here, after summing in 64, so a
        // large total cannot wrap around to a negative count.
        standing.army.tank = saturated(s.army[size_t(Unit::tank)]);
        standing.army.marine = saturated(s.army[size_t(Unit::marine)]);
        standing.army.airforce = saturated(s.army[size_t(Unit::airforce)]);
        standing.army.missile = saturated(s.army[size_t(Unit::missile)]);
        standing.army.nuke = saturated(s.army[size_t(Unit::nuke)]);
        standing.army.dca = saturated(s.army[size_t(Unit::dca)]);
        standing.money = s.money;
        standing.gnp = s.gnp;
        // Each country weighs the same, whatever its population: levels 10 and 20 give 15. The
        // test avoids dividing by zero for a living group without countries.
        standing.mean_tech = s.countries == 0 ? 0.0 : s.tech / s.countries;
        standing.conquests = tally.conquests[size_t(g)];
        standing.battles = tally.battles[size_t(g)];
        standing.revolutions = tally.revolutions[size_t(g)];
        figures.groups.push_back(standing);
    }
    // Groups deleted this month keep what they did before, holding nothing.
    for (const EventTally::Retired& r : tally.retired) {
        // Only the number and the three tallies are filled in; the other fields keep their
        // defaults.
        GroupStanding standing;
        standing.group = r.group;
        standing.conquests = r.conquests;
        standing.battles = r.battles;
        standing.revolutions = r.revolutions;
        figures.groups.push_back(standing);
    }
    return figures;
}

void record_month(const CountryTable& countries, const GroupTable& groups, day& today) {
    // Returning here leaves the tally uncleared as well.
    if (!today.recording) return;
    today.statistics.add_month(month_figures(countries, groups, today));
    // Must follow month_figures(), which reads the tally for the month being stored.
    today.month_tally.clear();
}

void record_month(const CountryTable& countries, day& today) {
    // The groups are the countries' own table.
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = countries[size_t(i)].get()) {
            // Any country will do to reach the shared table, so the first one found is used and
            // the loop ends. With no country at all, nothing is recorded.
            record_month(countries, c->groups, today);
            return;
        }
}

}  // namespace kestrova
