/*
 * Caches what is read of all countries at once: owners, infantry figures and distance ranks.
 * owners() refills its tables only when the ownership epoch or the country range differs from the
 * last fill. refresh_day() copies the infantry anew at each call but rebuilds the costly ranks
 * only when a country, a centre or the range differs from what they were built from.
 */
#include "world/owner_index.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "world/country.h"
#include "world/day.h"

namespace kestrova {

const std::array<uint8_t, 256>& OwnerIndex::owners(const CountryTable& countries,
                                                   const day& today) {
    if (epoch_ != today.ownership_epoch || first_ != today.first_country ||
        last_ != today.last_country) {
        owner_.fill(0);
        std::array<bool, 256> seen{};
        // Only the groups listed last time have bits set, so clearing those clears all of
        // members_; it must come before groups_ is emptied.
        for (const uint8_t g : groups_) members_[g] = {};
        groups_.clear();
        for (int i = today.first_country; i <= today.last_country; ++i) {
            const Country* c = countries[size_t(i)].get();
            // An empty index counts as group 0's, in owner_, members_ and groups_ alike.
            const uint8_t g = c ? c->group : uint8_t(0);
            owner_[size_t(i)] = g;
            // Country 70 is bit 6 of word 1.
            members_[g][size_t(i) / 64] |= uint64_t(1) << (size_t(i) % 64);
            if (!seen[g]) groups_.push_back(g);
            seen[g] = true;
        }
        epoch_ = today.ownership_epoch;
        first_ = today.first_country;
        last_ = today.last_country;
    }
    return owner_;
}

void OwnerIndex::refresh_day(const CountryTable& countries, const day& today) {
    infantry_.fill(std::numeric_limits<int32_t>::max());
    bool moved = ranks_first_ != today.first_country || ranks_last_ != today.last_country;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        if (c) infantry_[size_t(i)] = c->infantry;
        // Both coordinates are compared by their bits, x in the high half; an empty index gives 0
        // and a null pointer, just what rebuild_ranks leaves for it.
        const uint64_t centre = c ? uint64_t(std::bit_cast<uint32_t>(c->center_x)) << 32 |
                                        std::bit_cast<uint32_t>(c->center_y)
                                  : 0;
        moved = moved || ranked_country_[size_t(i)] != c || ranked_centre_[size_t(i)] != centre;
    }
    if (moved) rebuild_ranks(countries, today);
    mirrored_day_ = today.day_count;
}

// Only the pointers change: left as they were, they would differ from the copy's countries and
// make its next refresh_day rebuild every rank.
void OwnerIndex::rebind(const CountryTable& from, const CountryTable& to) {
    // A stale entry (its country replaced since) still names the original's
    // block, which no country of the copy lies in: the copy rebuilds its
    // ranks where the original would.
    for (size_t i = 0; i < ranked_country_.size(); ++i)
        if (ranked_country_[i] && ranked_country_[i] == from[i].get()) ranked_country_[i] = to[i].get();
}

bool OwnerIndex::refreshed_for(const day& today) const {
    return mirrored_day_ == today.day_count && ranks_first_ == today.first_country &&
           ranks_last_ == today.last_country;
}

void OwnerIndex::rebuild_ranks(const CountryTable& countries, const day& today) {
    ranked_country_.fill(nullptr);
    ranked_centre_.fill(0);
    std::vector<std::pair<int32_t, uint8_t>> distances;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* from = countries[size_t(i)].get();
        std::array<uint8_t, 256>& row = ranks_[size_t(i)];
        // 255 stays for the empty indexes and, when `from` is empty, for the whole row.
        row.fill(255);
        if (!from) continue;
        ranked_country_[size_t(i)] = from;
        ranked_centre_[size_t(i)] = uint64_t(std::bit_cast<uint32_t>(from->center_x)) << 32 |
                                    std::bit_cast<uint32_t>(from->center_y);
        distances.clear();
        for (int j = today.first_country; j <= today.last_country; ++j)
            if (const Country* to = countries[size_t(j)].get())
                distances.emplace_back(Country::FindDistance(from, to), uint8_t(j));
        std::sort(distances.begin(), distances.end());
        uint8_t rank = 0;
        for (size_t k = 0; k < distances.size(); ++k) {
            // Distances 0, 5, 5, 9 get ranks 0, 1, 1, 2. At most 256 entries are sorted, so the
            // rank ends at 255 at the latest and cannot wrap.
            if (k > 0 && distances[k].first != distances[k - 1].first) rank += 1;
            row[distances[k].second] = rank;
        }
    }
    ranks_first_ = today.first_country;
    ranks_last_ = today.last_country;
}

}  // namespace kestrova
