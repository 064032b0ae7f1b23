#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/colour.h"

namespace kestrova {

class day;

// A faction: its countries share its colour, flag, ideology and controller.
class Group {
public:
    static constexpr size_t max_name = 254;

    Group(uint8_t player, std::string_view name, uint8_t id, Colour colour, uint8_t politic,
          std::string_view flag_file, day& today);

    std::string name;
    uint8_t id;
    uint8_t politic;
    Colour colour;
    std::string flag_file;
    day& today;
    uint64_t power_total = 0;
    float power_share = 0;
    uint8_t alive = 1;
    uint8_t player;  // 0 computer, 1..8 a human player
};

// Whether a group's flag may be drawn from this file: one of the data
// folder named alone, or one the editor took from elsewhere by its absolute
// path. A relative path could lead out of the data folder, and a control
// character has no place in a file name. No name (no flag) is one too.
bool acceptable_flag_file(std::string_view name);

// A group's power_share from its total and the world's, as the daily group
// figures compute it: 100 / (world / group) in doubles, through a float.
inline float power_share_of(uint64_t group_total, uint64_t world_total) {
    if (group_total == 0) return 0.0f;
    return float(100.0 / double(float(double(world_total) / double(group_total))));
}

}  // namespace kestrova
