#pragma once

#include "world/army.h"
#include "world/country.h"
#include "world/world.h"

namespace kestrova {

// A game one conquest from its end: the whole default world but Portugal
// (country 2) in the European Union's hands (group 6), Portugal in group 1's
// with no army, and players leading every group so that nothing moves but
// Spain's wave of a million infantry on its way to Portugal (it lands on the
// fifth day and Portugal falls on the sixth).
inline Country& leave_one_country(World& world) {
    for (int i = 3; i <= 158; ++i) {
        world.countries[size_t(i)]->set_group(6);
        world.countries[size_t(i)]->origin_group = 6;
    }
    Country& last = *world.countries[2];
    last.set_group(1);
    last.origin_group = 1;
    last.infantry = last.tank = last.marine = last.airforce = last.missile = last.dca = 0;
    for (int g = world.today.first_group; g <= world.today.last_group; ++g)
        world.groups[size_t(g)]->player = 1;
    world.countries[3]->infantry = 1000000;
    world.countries[3]->send_troops(&last, Army{1000000, 0, 0, 0, 0, 0});
    return last;
}

}  // namespace kestrova
