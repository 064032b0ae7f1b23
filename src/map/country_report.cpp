/*
 * Gathers what the map tells about one country and works out when troop waves arrive.
 * country_report copies the country's figures, then scans the countries in range for waves aimed
 * at it. Its dates come from days_until_delivery and date_after, as do those of send_arrival, so a
 * forecast and a wave under way follow one countdown rule. The world is only read, and a missing
 * record leaves defaults or an empty result.
 */
#include "map/country_report.h"

#include <algorithm>

#include "simulation/running.h"
#include "world/country.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/power_preview.h"
#include "world/world.h"

namespace kestrova {

namespace {

// An index inside the range may still have no record, so callers must test the result for null.
const Country* country_of(const World& world, uint8_t c) {
    const day& today = world.today;
    if (c <= 1 || c < today.first_country || c > today.last_country) return nullptr;
    return world.countries[c].get();
}

}  // namespace

bool first_day_of_play(const day& today) {
    // The start's warp leaves the calendar on the first day of play.
    const int32_t first = 1 + warp_days;
    return today.day_count == first || today.day_count == first + 1;
}

std::array<float, 256> shown_power_shares(const World& world) {
    if (first_day_of_play(world.today)) return preview_power_shares(world);
    std::array<float, 256> shares{};
    // Empty slots keep a share of 0.
    for (size_t g = 0; g < shares.size(); ++g)
        if (const Group* group = world.groups[g].get()) shares[g] = group->power_share;
    return shares;
}

Calendar date_after(const Calendar& today, int days) {
    Calendar date = today;
    // Steps day by day so that the calendar's own next() handles the month ends; zero or negative
    // days return today unchanged.
    for (int d = 0; d < days; ++d) date.next();
    return date;
}

std::optional<int> days_until_delivery(int16_t move_days) {
    // Each tick counts down first and delivers at the mark; a countdown
    // already at or below it only reaches 0 and stays there.
    if (move_days <= Country::delivery_move_days) return std::nullopt;
    // A countdown three above the mark is delivered on the third tick, so this gives 3; the
    // smallest result is 1.
    return move_days - Country::delivery_move_days;
}

std::optional<Calendar> send_arrival(const World& world, const Country* from, const Country* to) {
    if (!from || !to) return std::nullopt;
    const auto days = days_until_delivery(Country::travel_time(*from, to));
    if (!days) return std::nullopt;
    return date_after(world.today, *days);
}

std::optional<CountryReport> country_report(const World& world, uint8_t c) {
    const Country* country = country_of(world, c);
    if (!country) return std::nullopt;
    CountryReport r;
    r.id = c;
    r.name = country->name;
    // Without a group record the names stay empty, and the share and player stay 0.
    if (const Group* g = world.groups[country->group].get()) {
        r.group = g->name;
        // Read from the shown table, not from the group, so that the first day's figure agrees
        // with the other windows.
        r.power_share = shown_power_shares(world)[country->group];
        r.player = g->player;
        if (const Politic* p = world.politics[g->politic].get()) r.politic = p->name;
    }
    if (const Group* origin = world.groups[country->origin_group].get())
        r.origin_group = origin->name;
    r.army = Army{country->infantry, country->tank, country->marine, country->airforce,
                  country->missile,  country->nuke, country->dca};
    r.enemy = Army{country->ennemy_infantry,
                   country->ennemy_tank,
                   country->ennemy_marine,
                   country->ennemy_airforce,
                   country->ennemy_missile,
                   country->ennemy_nuke,
                   0};
    r.at_war = country->war == 1;
    r.occupied = country->occupied != 0;

    const day& today = world.today;
    // An int counter can pass 255, where a uint8_t would wrap to 0 and never leave the loop if the
    // range ended there.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* from = world.countries[size_t(i)].get();
        if (!from) continue;
        for (int k = 0; k < Country::slot_count; ++k) {
            // A slot counts only when it both points at this very country record and is marked as
            // moving.
            if (from->target[size_t(k)] != country || from->moving[size_t(k)] != 1) continue;
            const auto& wave = from->sent[size_t(k)];
            Arrival a;
            a.from = from->id;
            a.from_name = from->name;
            a.friendly = from->group == country->group;
            a.troops = Army{wave[0], wave[1], wave[2], wave[3], wave[4], wave[5], 0};
            // An undeliverable wave keeps days at 0 and has no date.
            if (const auto days = days_until_delivery(from->move_days[size_t(k)])) {
                a.days = *days;
                a.date = date_after(today, *days);
            }
            r.arrivals.push_back(std::move(a));
        }
    }
    // Waves that never arrive go last.
    std::stable_sort(r.arrivals.begin(), r.arrivals.end(), [](const Arrival& a, const Arrival& b) {
        // The date is compared before the days: a wave that never arrives has days 0 and would
        // otherwise sort ahead of one due tomorrow.
        if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
        return a.days < b.days;
    });
    return r;
}

}  // namespace kestrova
