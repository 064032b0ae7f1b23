#include "world/alert_rules.h"

#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {

namespace {

constexpr std::array<std::string_view, alert_kinds> kAlertNames = {
    "own_country_attacked",   "own_country_resistance",
    "own_country_conquered",  "own_country_liberated",
    "own_country_revolution", "own_country_nuclear_strike",
    "own_attack_won",         "own_attack_lost",
    "group_eliminated",       "game_end",
};

// Where the country stands now, for the events that name no new owner.
uint8_t owner_now(const World& world, uint8_t country) {
    const Country* c = world.countries[country].get();
    return c ? c->group : no_index;
}

}  // namespace

std::string_view alert_kind_name(AlertKind kind) {
    const size_t i = size_t(kind);
    return i < kAlertNames.size() ? kAlertNames[i] : std::string_view("unknown");
}

std::bitset<alert_kinds> default_alert_kinds() {
    std::bitset<alert_kinds> kinds;
    kinds.set();
    kinds.reset(size_t(AlertKind::own_country_resistance));
    return kinds;
}

uint8_t player_group(const World& world, uint8_t player) {
    return group_led_by(world, player).value_or(no_index);
}

uint8_t FollowedGroup::follow(const World& world, uint8_t seat) {
    const uint8_t player = player_group(world, seat);
    if (player != no_index || !watched_game(world)) {
        group = player;
        judged_month = -1;
        return group;
    }
    const day& today = world.today;
    const int32_t month = today.year * 12 + today.month;
    const bool in_use = group >= today.first_group && group <= today.last_group;
    const Group* followed = in_use ? world.groups[group].get() : nullptr;
    if (month != judged_month || !followed || followed->alive == 0) {
        group = strongest_group(world).value_or(no_index);
        judged_month = month;
    }
    return group;
}

std::optional<AlertKind> alert_for(const Event& event, uint8_t player_group, const World& world) {
    // Everyone hears of these, whoever leads.
    if (event.kind == EventKind::group_eliminated) return AlertKind::group_eliminated;
    if (event.kind == EventKind::game_end) return AlertKind::game_end;
    if (player_group == no_index) return std::nullopt;
    const bool owned = event.group == player_group;
    const bool other_side = event.other_group == player_group;
    switch (event.kind) {
        case EventKind::attack:
            // The player's own attack is no news to the player.
            if (other_side && !owned) return AlertKind::own_country_attacked;
            break;
        case EventKind::resistance_attack:
            if (owned) return AlertKind::own_country_resistance;
            break;
        case EventKind::conquered:
            if (owned) return AlertKind::own_country_conquered;
            if (other_side) return AlertKind::own_attack_won;
            break;
        case EventKind::liberated:
            // Lost to its own people, or freed for the player's group.
            if (owned || other_side) return AlertKind::own_country_liberated;
            break;
        case EventKind::revolution: {
            const GroupRef installed =
                event.other_group != no_index ? event.other_group : owner_now(world, event.country);
            if (owned || installed == player_group) return AlertKind::own_country_revolution;
            break;
        }
        case EventKind::nuclear_strike:
            if (owned) return AlertKind::own_country_nuclear_strike;
            break;
        case EventKind::attack_repelled:
        case EventKind::too_weak:
            // The attacker is the other side; an uprising (no country it came
            // from) is the people's, not an attack of the player's.
            if (other_side && !owned && event.other != no_index) return AlertKind::own_attack_lost;
            break;
        default:
            // Sending, reinforcing, retreats and blocked waves are the
            // player's own doing or no change; a surrender is followed by the
            // conquest, which alerts.
            break;
    }
    return std::nullopt;
}

}  // namespace kestrova
