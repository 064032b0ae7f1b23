#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "world/event.h"

namespace kestrova {

class World;

// What an event means to the player, when it means anything: the kinds the
// alert list shows and the Options menu turns on and off. The order is that
// of the menu.
enum class AlertKind : uint8_t {
    own_country_attacked,
    own_country_resistance,  // resistance rose in one of the player's countries
    own_country_conquered,
    own_country_liberated,
    own_country_revolution,
    own_country_nuclear_strike,
    own_attack_won,
    own_attack_lost,
    group_eliminated,
    game_end,
};
inline constexpr size_t alert_kinds = 10;

// The kinds that alert until the player chooses: all but the resistance,
// which fights in every occupied country every few months and would bury
// the rest.
std::bitset<alert_kinds> default_alert_kinds();

// "own_country_attacked", ...: stable names, for settings.
std::string_view alert_kind_name(AlertKind kind);

// The group the player leads, as group_led_by(world, 1) names it; no_index
// when player 1 leads none.
uint8_t player_group(const World& world, uint8_t player = 1);

// Whom the alerts follow: the group player 1 leads, or, in a game nobody
// plays (watched_game), the strongest group. That one is judged again at the
// first look in each new month, or when it dies, so that two groups close in
// power do not take turns every day.
struct FollowedGroup {
    uint8_t group = no_index;
    int32_t judged_month = -1;  // year * 12 + month of the last judgement

    uint8_t follow(const World& world, uint8_t player = 1);
};

// The alert an event calls for, seen from player_group. The world is read for
// where a country stands now (a liberated country's home group, a
// revolution's new government); no_index as the player's group leaves only
// the alerts for everyone.
std::optional<AlertKind> alert_for(const Event& event, uint8_t player_group, const World& world);

}  // namespace kestrova
