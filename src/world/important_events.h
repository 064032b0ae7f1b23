#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/chronicle.h"

namespace kestrova {

// The entries (indices into the chronicle) that matter most to the player
// of player_group, at most n: first the conquests and losses of its
// countries and every group's elimination, then its other events; each part
// oldest first. Entries without a kind (lines of older saves) are left out.
std::vector<size_t> important_events(const Chronicle& chronicle, uint8_t player_group, size_t n);

// How long a war lasted on the game's calendar (no leap years). Years are
// counted in 64 bits: a loaded game's dates may lie the whole 32-bit range
// apart.
struct WarLength {
    int64_t years = 0;
    int32_t months = 0;
    int32_t days = 0;
    bool operator==(const WarLength&) const = default;
};
// From the first date to the second, whole months counted from the first
// day of the month; a second date before the first gives zero.
WarLength war_length(int32_t from_year, int32_t from_month, int32_t from_day, int32_t to_year,
                     int32_t to_month, int32_t to_day);

}  // namespace kestrova
