#pragma once

#include <cstdint>

namespace kestrova {

// An army of the seven kinds, as one value: what a player or the computer
// sends, buys or retreats. Infantry is counted in 64 bits because orders may
// ask for more than a country's 32-bit figure holds; the purchase and the
// movements bound it by their own rules.
struct Army {
    int64_t infantry = 0;
    int32_t tank = 0;
    int32_t marine = 0;
    int32_t airforce = 0;
    int32_t missile = 0;
    int32_t nuke = 0;
    int32_t dca = 0;

    bool operator==(const Army&) const = default;
};

}  // namespace kestrova
