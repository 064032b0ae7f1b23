#include "simulation/running.h"

#include "simulation/statistics_recorder.h"
#include "world/country.h"
#include "world/day.h"
#include "world/message_codes.h"
#include "world/services.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {

void Running::Pulse() {
    if (today.paused == 1) return;
    const int32_t taken = today.pulse_countdown;
    today.pulse_countdown -= 1;
    if (taken != 0) return;
    step();
}

Running::Running(World& world) : countries(world.countries), today(world.today), world(&world) {}

void Running::play_day() {
    today.next();
    // The bound is read again each time: the day may change it.
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (Country* c = countries[size_t(i)].get()) c->day_passed();
    // The day's news goes into the game's log as the day ends.
    drain_history_into_chronicle(today);
    // The month ends once its last day was played, the game's first
    // month too however few of its days were; a game that ends within a
    // month leaves that month unrecorded.
    if (today.day_of_month == today.month_length) record_month(countries, today);
    if (world && today.day_count % record_digest_days == 0)
        world->record.add_digest(today.day_count, digest(*world, world->record.digest_kind));
}

void Running::step() {
    // What was written while the clock stood (the start's own line, a
    // player's orders) keeps the date it was written on.
    drain_history_into_chronicle(today);
    for (int d = 0; d <= today.extra_days_per_step; ++d) {
        play_day();
        // The game ended today: the rest of the step is not played.
        if (today.paused == 1) break;
    }
    today.pulse_countdown = today.pulses_per_day;
    today.services->post_message(WindowId::main_window, Message(code::draw_info));
}

void warp(CountryTable& countries, day& today) {
    for (int n = 0; n < warp_days; ++n) warp_day(countries, today);
}

void warp_day(CountryTable& countries, day& today) {
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (Country* c = countries[size_t(i)].get()) c->day_passed_fake();
    today.next();
}

}  // namespace kestrova
