#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/tables.h"

namespace kestrova {

class day;

// The owner group of every country of the in-use range, in one small array.
// The computer player reads it for every country every day; it is rebuilt
// only after an owner changed.
class OwnerIndex {
public:
    const std::array<uint8_t, 256>& owners(const CountryTable& countries, const day& today);
    // The groups that own at least one country, after owners().
    const std::vector<uint8_t>& owner_groups() const { return groups_; }
    // The countries of the in-use range that group g owns, one bit per
    // index (bit i % 64 of word i / 64), after owners().
    using Members = std::array<uint64_t, 4>;
    const Members& members(uint8_t g) const { return members_[g]; }

private:
    std::array<uint8_t, 256> owner_{};
    std::vector<uint8_t> groups_;
    std::array<Members, 256> members_{};
    uint32_t epoch_ = 0;
    int first_ = -1, last_ = -1;
};

}  // namespace kestrova
