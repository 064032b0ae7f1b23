#include "world/group.h"

#include "world/text.h"

namespace kestrova {

Group::Group(uint8_t player, std::string_view name, uint8_t id, Colour colour, uint8_t politic,
             std::string_view flag_file, day& today)
    : name(bounded_text(name, max_name)),
      id(id),
      politic(politic),
      colour(colour),
      flag_file(bounded_text(flag_file, max_name)),
      today(today),
      player(player) {}

}  // namespace kestrova
