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

private:
    std::array<uint8_t, 256> owner_{};
    std::vector<uint8_t> groups_;
    uint32_t epoch_ = 0;
    int first_ = -1, last_ = -1;
};

}  // namespace kestrova
