#pragma once

#include <cstddef>
#include <new>

#include "world/country.h"
#include "world/day.h"
#include "world/game_rng.h"
#include "world/group.h"
#include "world/order_record.h"
#include "world/politic.h"
#include "world/quiet_services.h"
#include "world/seat_table.h"
#include "world/tables.h"
#include "world/weapon.h"

namespace kestrova {

// Owns the calendar and the four tables for the whole run. Countries keep
// references into it, so it never moves.
class World {
    struct BlockRelease {
        void operator()(std::byte* block) const {
            ::operator delete[](block, std::align_val_t(64));
        }
    };
    // Every computer country looks at every country each day. With one block
    // and a stride of an odd number of cache lines, those looks spread over
    // all the cache's sets; separate allocations a power of two apart would
    // crowd into a few of them.
    static constexpr size_t lines_per_country = (sizeof(Country) + 63) / 64;
    static constexpr size_t country_stride = (lines_per_country | 1) * 64;

    std::unique_ptr<std::byte[], BlockRelease> country_block_{
        static_cast<std::byte*>(::operator new[](256 * country_stride, std::align_val_t(64)))};

    // What a copy posts, alerts and draws through.
    QuietServices quiet_services_{rng};

public:
    World() : today(1970) {}
    // A copy of the rules' state (world_copy.cpp says what it holds), over
    // quiet services: for forecasts, never to be played as the game.
    World(const World& other);
    World& operator=(const World&) = delete;

    Country& add_country(std::string_view name, uint8_t id, uint8_t group) {
        countries[id].reset();
        void* slot = country_block_.get() + size_t(id) * country_stride;
        countries[id].reset(
            new (slot) Country(name, id, group, today, groups, countries, politics, weapons));
        today.ownership_epoch += 1;
        return *countries[id];
    }
    // Puts a copy of source at index source.id, in the country block, in
    // place of the country there (a loaded game's countries). Pointers to
    // that entry stay valid. source must be built over this world's day and
    // tables; otherwise nothing changes and the result is null.
    Country* replace_country(const Country& source);
    Group& add_group(uint8_t player, std::string_view name, uint8_t id, Colour colour,
                     uint8_t politic, std::string_view flag_file) {
        groups[id] = std::make_unique<Group>(player, name, id, colour, politic, flag_file, today);
        return *groups[id];
    }
    Politic& add_politic(std::string_view name, uint8_t id) {
        politics[id] = std::make_unique<Politic>(name, id);
        return *politics[id];
    }

    // Empties the tables and sets the calendar back to its first day, in
    // place: windows and services keep their references to this world.
    // The services, the program's folder and the history listener stay;
    // the record starts again empty, its switch as it was, and no one sits.
    void reset();

    // The game's random numbers; their state is part of the game.
    GameRng rng;
    // The number the game's random numbers began from; 0 when it is not
    // known (a new game that ran on from the last one's, an older save).
    uint32_t game_number = 0;
    day today;
    CountryTable countries;
    GroupTable groups;
    PoliticTable politics;
    WeaponTable weapons;
    // The orders given on this world (execute() keeps them); a copy of the
    // world must clear record.recording.
    OrderRecord record;
    // A network game's seats and its host's clock settings; empty at one
    // computer. Saved with the game, never copied with the rules' state.
    SeatTable seats;
};

}  // namespace kestrova
