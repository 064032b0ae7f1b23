// The world as a value: what a copy holds and how it is rebound.
#include <cstddef>
#include <cstdint>

#include "world/record_fields.h"
#include "world/world.h"

namespace kestrova {


// The rules' state, field for field as a save keeps it: the calendar, the
// clock and the level, the ranges, the mailbox, the owner index, the
// generator, every country, group, politic and weapon. Not the game's log,
// its statistics or its record, nor the listeners and the program's
// folder: a copy records nothing, and its services post nothing, show no
// alert and play no sound.
World::World(const World& other)
    : rng(other.rng), game_number(other.game_number), today(other.today.start_year) {
    const day& from = other.today;
    today.calendar() = from.calendar();
    today.clock_settings() = from.clock_settings();
    today.play_state() = from.play_state();
    today.ranges() = from.ranges();
    today.history = from.history;
    today.unrecorded = from.unrecorded;
    today.recording = false;
    today.map_width = from.map_width;
    today.map_height = from.map_height;
    today.groups_renumbered = from.groups_renumbered;
    today.ownership_epoch = from.ownership_epoch;
    today.owner_index = from.owner_index;
    today.services = &quiet_services_;
    record.recording = false;

    for (size_t i = 0; i < politics.size(); ++i)
        if (const Politic* p = other.politics[i].get()) politics[i] = std::make_unique<Politic>(*p);
    for (size_t i = 0; i < weapons.size(); ++i)
        if (const Weapon* w = other.weapons[i].get()) weapons[i] = std::make_unique<Weapon>(*w);
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group* g = other.groups[i].get();
        if (!g) continue;
        groups[i] = std::make_unique<Group>(g->player, g->name, g->id, g->colour, g->politic,
                                            g->flag_file, today);
        Group& copy = *groups[i];
        record::each(record::group_fields, [&](const auto& f) { copy.*f.member = g->*f.member; });
    }
    for (size_t i = 0; i < countries.size(); ++i) {
        const Country* c = other.countries[i].get();
        if (!c) continue;
        void* slot = country_block_.get() + i * country_stride;
        countries[i].reset(new (slot) Country(*c, today, groups, countries, politics, weapons));
    }
    // A link of the original's (a movement's target, an attacker) becomes
    // the same index of the copy's table; the index is its place in the
    // original's block, found without reading what it points to.
    const auto rebound = [&](const Country* link) -> Country* {
        if (!link) return nullptr;
        const auto at = reinterpret_cast<uintptr_t>(link);
        const auto base = reinterpret_cast<uintptr_t>(other.country_block_.get());
        if (at < base || (at - base) % country_stride != 0 || (at - base) / country_stride >= 256)
            return nullptr;
        return countries[(at - base) / country_stride].get();
    };
    for (size_t i = 0; i < countries.size(); ++i) {
        Country* c = countries[i].get();
        if (!c) continue;
        for (Country*& t : c->target) t = rebound(t);
        for (Country*& a : c->attacker) a = rebound(a);
    }
    today.owner_index.rebind(other.countries, countries);
}

}  // namespace kestrova
