/*
 * Sums the countries' power figures per owner group, then turns each sum into a share of the total
 * over the groups present. Countries whose group is missing or out of range count nowhere, and
 * absent groups keep a share of 0.
 */
#include "world/power_preview.h"

#include <algorithm>
#include <cstdint>

#include "world/world.h"

namespace kestrova {

std::array<float, 256> preview_power_shares(const World& world) {
    const day& today = world.today;
    std::array<uint64_t, 256> totals{};
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->group < today.first_group || c->group > today.last_group) continue;
        if (!world.groups[c->group]) continue;
        // Clamped before the cast: -1 would become 2^64 - 1.
        totals[c->group] += uint64_t(std::max(c->power_figure(), 0));
    }
    uint64_t world_total = 0;
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (world.groups[size_t(g)]) world_total += totals[size_t(g)];
    std::array<float, 256> shares{};
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (world.groups[size_t(g)])
            shares[size_t(g)] = power_share_of(totals[size_t(g)], world_total);
    return shares;
}

}  // namespace kestrova
