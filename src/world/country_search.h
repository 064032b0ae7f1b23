#pragma once

#include <cstdint>
#include <optional>

namespace kestrova {

class World;

// The country of `group` with the most people, the lowest index among equals;
// none when the group owns no country. The view opens on it when a game starts.
std::optional<uint8_t> most_populous_country(const World& world, uint8_t group);

// The first group in use that `player` (1 to 8) leads; none when no group is his.
std::optional<uint8_t> group_led_by(const World& world, uint8_t player);

// The living group in use with the largest share of the world's power, the
// lowest index among equals; none when no group lives.
std::optional<uint8_t> strongest_group(const World& world);

// A game in play (not in the editor, not ended) that no group has a player
// for: the computer plays it alone and the desktop only watches.
bool watched_game(const World& world);

}  // namespace kestrova
