/*
 * Builds a faction, its name and flag file both cut by bounded_text to max_name, and judges flag
 * file names.
 */
#include "world/group.h"

#include "world/text.h"

namespace kestrova {

// today is kept as a reference, so that day must outlive the group.
Group::Group(uint8_t player, std::string_view name, uint8_t id, Colour colour, uint8_t politic,
             std::string_view flag_file, day& today)
    : name(bounded_text(name, max_name)),
      id(id),
      politic(politic),
      colour(colour),
      flag_file(bounded_text(flag_file, max_name)),
      today(today),
      player(player) {}

bool acceptable_flag_file(std::string_view name) {
    // Without the cast, UTF-8 bytes would be negative where char is signed, and refused.
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20) return false;
    if (!name.empty() && name.front() == '/') return true;
    return name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace kestrova
