#include "world/owner_index.h"

#include "world/country.h"
#include "world/day.h"

namespace kestrova {

const std::array<uint8_t, 256>& OwnerIndex::owners(const CountryTable& countries,
                                                   const day& today) {
    if (epoch_ != today.ownership_epoch || first_ != today.first_country ||
        last_ != today.last_country) {
        owner_.fill(0);
        std::array<bool, 256> seen{};
        for (const uint8_t g : groups_) members_[g] = {};
        groups_.clear();
        for (int i = today.first_country; i <= today.last_country; ++i) {
            const Country* c = countries[size_t(i)].get();
            const uint8_t g = c ? c->group : uint8_t(0);
            owner_[size_t(i)] = g;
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

}  // namespace kestrova
