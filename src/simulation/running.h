#pragma once

#include "world/tables.h"

namespace kestrova {

class day;
class World;

// The game clock: every pulse counts down, and every pulses_per_day + 1
// pulses one step advances the calendar and runs every country's day.
class Running {
public:
    Running(CountryTable& countries, day& today) : countries(countries), today(today) {}
    // A clock over a whole world also keeps its record's digest every
    // record_digest_days days.
    explicit Running(World& world);

    void Pulse();
    // One clock step, whatever the countdown: extra_days_per_step + 1 days.
    void step();
    // One day of a step, as the step plays each of its days; the step's own
    // bookkeeping (its countdown, the redraw) is left out. A replay plays
    // its days one at a time through this, whatever the speed was.
    void play_day();

    CountryTable& countries;
    day& today;
    World* world = nullptr;
};

// Start-up: 96 years of growth alone, from 1 January 1970 to 1 January 2066.
constexpr int warp_days = 35040;
void warp(CountryTable& countries, day& today);
// One of its days.
void warp_day(CountryTable& countries, day& today);

}  // namespace kestrova
