#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/army.h"
#include "world/day.h"

namespace kestrova {

class Country;
class World;

// A wave under way towards a country.
struct Arrival {
    uint8_t from = 0;  // the sending country
    std::string from_name;
    bool friendly = false;  // the sender's group owns the target: a move, not an attack
    Army troops;            // dca stays home: always 0
    int days = 0;           // daily ticks until it is delivered
    // The date of the day it is delivered; none for a wave the countdown
    // never delivers (a loaded game's odd slot).
    std::optional<Calendar> date;
};

// Everything the pointer names about a country, read from the world as it
// stands. The desktop words it; the facts stay here.
struct CountryReport {
    uint8_t id = 0;
    std::string name;
    std::string group;    // "" when the group record is missing
    std::string politic;  // "" when the politic record is missing
    float power_share = 0;
    uint8_t player = 0;  // the group's player, 0 for the computer
    Army army;           // the country's own troops, dca included
    Army enemy;          // enemy troops on its soil (dca never moves)
    bool at_war = false;
    bool occupied = false;
    std::string origin_group;  // the group it belongs to by origin
    // Waves of every country heading here, soonest first (ties in the
    // countries' and slots' order).
    std::vector<Arrival> arrivals;
};

// Whether the calendar stands on the first day of play: before the first
// step, or after it. That day's stored shares were taken when only the first
// country's power was known (100 % for its group, 0 for the others).
bool first_day_of_play(const day& today);

// Every group's power share as the windows show it: the stored one, but on
// the first day of play the world's shares as the start dialog finds them.
// The rules keep their own.
std::array<float, 256> shown_power_shares(const World& world);

// The report of the country at index c, or none for the frontier, the sea,
// and indices without a country.
std::optional<CountryReport> country_report(const World& world, uint8_t c);

// The calendar `days` daily ticks after `today`.
Calendar date_after(const Calendar& today, int days);

// The daily ticks until a wave with this countdown is delivered; none when
// it never will be.
std::optional<int> days_until_delivery(int16_t move_days);

// When a wave sent now from `from` to `to` would be delivered, by the
// rules' own travel time; none when either is missing.
std::optional<Calendar> send_arrival(const World& world, const Country* from, const Country* to);

}  // namespace kestrova
