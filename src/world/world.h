#pragma once

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/headless_services.h"
#include "world/politic.h"
#include "world/tables.h"
#include "world/weapon.h"

namespace kestrova {

// Owns the calendar and the four tables for the whole run. Countries keep
// references into it, so it never moves.
class World {
public:
    World() : today(1970) { today.services = &headless; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Country& add_country(std::string_view name, uint8_t id, uint8_t group) {
        countries[id] = std::make_unique<Country>(name, id, group, today, groups, countries,
                                                  politics, weapons);
        return *countries[id];
    }
    Group& add_group(uint8_t player, std::string_view name, uint8_t id, Colour colour,
                     uint8_t politic, std::string_view flag_file) {
        groups[id] = std::make_unique<Group>(player, name, id, colour, politic, flag_file, today);
        return *groups[id];
    }
    Politic& add_politic(std::string_view name, uint8_t id) {
        politics[id] = std::make_unique<Politic>(name, id);
        return *politics[id];
    }

    HeadlessServices headless;
    day today;
    CountryTable countries;
    GroupTable groups;
    PoliticTable politics;
    WeaponTable weapons;
};

}  // namespace kestrova
