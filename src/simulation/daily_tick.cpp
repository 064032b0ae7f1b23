/*
 * Plays one day for a country. The steps depend on each other: the month's turn comes first, then
 * marching troops, growth, the battle if there is war, unrest or hunger, and last the power
 * figures that the computer's turn reads. The owner index and the date are shared by all countries
 * through today, so the first country refreshes the index for the day.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/politic.h"

namespace kestrova {

void Country::day_passed() {
    // The computer player's mirror of the figures starts each day afresh.
    if (id == today.first_country || !today.owner_index.refreshed_for(today))
        today.owner_index.refresh_day(countries, today);
    // Revolutions need the unrest to settle: one day less each day.
    if (unrest_delay > 0) unrest_delay -= 1;

    if (last_month != today.month) {
        last_month = uint8_t(today.month);
        month_passed();
    }

    move_troops();

    set_agriculture(agriculture + 0.021);
    set_industry(industry + 0.02);

    if (war == 1) {
        // Outcomes other than 0 and 1 settle nothing here. Occupation is worked out after
        // settling, from the group the country then has.
        const uint8_t outcome = battle();
        if (outcome == 0) settle_fall();
        if (outcome == 1) settle_repelled();
        occupied = group != origin_group ? 1 : 0;
        if (occupied == 0) resistance = 0;
        note_infantry();  // the battle's losses are written in place
    } else {
        attacker.fill(nullptr);
    }

    release_slots();

    if (occupied == 1) resist();
    if (agriculture <= 35) starve();

    PowerCalc();
    // Runs after PowerCalc() so this country's new power counts; the other countries enter with
    // the power they last stored.
    if (id == today.first_country) GroupPower();
    const Group* owner = group_record(group);
    if (owner && owner->player == 0) computer_play();
}

void Country::day_passed_fake() {
    if (last_month != today.month) {
        last_month = uint8_t(today.month);
        month_passed_fake();
    }
}

void Country::resist() {
    double r = resistance;
    if (r < 3) r += 0.1;
    if (r < 7) r += 0.05;
    if (agriculture < 35) r += 0.05;
    if (r > 15) r = 15;
    const Politic* home = politic_of_group(origin_group);
    const double propaganda = home ? home->propaganda : 0.0;
    r = r * (1 + propaganda / 100);
    if (agriculture > 35 && r > 7) r -= 0.01;
    resistance = r;

    const double counted = resistance_days;
    resistance_days += 1;
    // The count is read before it is raised, so the uprising needs 50 earlier days counted.
    if (counted == 50 && war == 0) {
        const double wanted = double(population / 10000) * r;
        const auto fighters =
            int32_t(std::clamp(wanted, 0.0, double(std::numeric_limits<int32_t>::max())));
        population -= std::min<uint64_t>(population, uint64_t(fighters));
        attacking(this, Army{.infantry = fighters});
        resistance_days = 0;
    }
}

void Country::starve() {
    // Below 200,000 people the floor of two deaths a day applies.
    const double wanted = std::max(double(population) * 0.00001, 2.0);
    const auto deaths = uint64_t(wanted);
    population -= std::min(population, deaths);
    add_civ_killed(int(std::min<uint64_t>(deaths, std::numeric_limits<int>::max())));
}

}  // namespace kestrova
