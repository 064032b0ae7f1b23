/*
 * Answers questions about who holds what by scanning the country and group tables over the index
 * ranges that the day keeps. Each function reads a const World and stores nothing, so an answer
 * holds only until the tables next change. Empty table slots are skipped.
 */
#include "world/country_search.h"

#include "world/world.h"

namespace kestrova {

std::optional<uint8_t> most_populous_country(const World& world, uint8_t group) {
    const day& today = world.today;
    std::optional<uint8_t> best;
    uint64_t most = 0;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->group != group) continue;
        // Testing best first lets a country with no people still be chosen. Populations 0, 5, 5 at
        // indices 2, 3, 4 give 2, then 3, and 4 does not replace its equal.
        if (!best || c->population > most) {
            best = uint8_t(i);
            most = c->population;
        }
    }
    return best;
}

std::optional<uint8_t> group_led_by(const World& world, uint8_t player) {
    const day& today = world.today;
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (const Group* group = world.groups[size_t(g)].get(); group && group->player == player)
            return uint8_t(g);
    return std::nullopt;
}

std::optional<uint8_t> strongest_group(const World& world) {
    const day& today = world.today;
    std::optional<uint8_t> best;
    float most = 0;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        if (!group || group->alive == 0) continue;
        // As above, a first living group with a share of 0 still counts.
        if (!best || group->power_share > most) {
            best = uint8_t(g);
            most = group->power_share;
        }
    }
    return best;
}

bool watched_game(const World& world) {
    const day& today = world.today;
    if (today.playing != 1 || today.editing == 1) return false;
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (const Group* group = world.groups[size_t(g)].get(); group && group->player != 0)
            return false;
    return true;
}

}  // namespace kestrova
