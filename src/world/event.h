#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrova {

// What a history entry tells, as a closed list: one kind for each kind of
// entry the rules write, and two the rules write no text for. The order is
// part of saved games and of the events file: add at the end only.
enum class EventKind : uint8_t {
    troops_sent,         // "<from> sending troops to <to>"
    attack_blocked,      // "<from> could not attack <to>. Other troops are present. Back home."
    resistance_attack,   // "<country> attacked by resistance!"
    troops_reached,      // "<from> troops reached <to>" (a reinforcement)
    attack,              // "<from> attacking <to>"
    aggressors_retreat,  // "Agressors retreat from <from> to <to>."
    surrender,           // "<country> surrenders!"
    too_weak,            // "<attacker> too weak to fight <country>. Troops captured"
    liberated,           // "<country> liberated by local resistance!"
    conquered,           // "<country> conquered by <conqueror>"
    revolution,          // "Revolution in <country>! New government installed!"
    game_end,            // the end-of-game announcement
    group_eliminated,    // "<group> ANIHILATED!!! Members joining their occupants."
    politic_destroyed,   // "<politic>'s ideology destroyed with its last supporter."
    nuclear_strike,      // no text: nukes fell on <country>, sent from <other>
    attack_repelled,     // no text: <country> held against the attack from <other>
};
inline constexpr size_t event_kinds = 16;

// "troops_sent", ...: the names the events file and the log's filter use.
std::string_view event_kind_name(EventKind kind);
// The kind named so, false when none is.
bool event_kind_from_name(std::string_view name, EventKind& kind);

// No country, group or politic.
inline constexpr uint8_t no_index = 255;

// A group as the past names it: below retired_group_base a slot of the group
// table (no_index for none), from it on a group the editor deleted, by its
// place in the game's retired groups (retired_groups.h). The editor's
// renumbering keeps every reference naming the group it named.
using GroupRef = uint16_t;
inline constexpr GroupRef retired_group_base = 256;
// The highest reference a retired group can have.
inline constexpr GroupRef max_group_ref = 65534;

// The editor's deletion of group `deleted` as the past sees it: the
// deleted group's references go to `retired` (its retired group, or no_index
// when none could be kept), and those of the last group, whose record moved
// into the freed slot, follow it there.
struct GroupRenumbering {
    GroupRef deleted = no_index;
    GroupRef last = no_index;
    GroupRef retired = no_index;

    GroupRef operator()(GroupRef g) const {
        if (g == deleted) return retired;
        if (g == last) return deleted;
        return g;
    }
};
// Any renaming of the past's groups (a GroupRenumbering is one), no_index
// for a group whose past goes to no one.
using GroupMap = std::function<GroupRef(GroupRef)>;

// One event, with what it concerns. `country` is the one the entry is about
// (the sender, the country attacked, conquered, liberated, in revolution);
// `other` is the second country (the target, the conqueror's country, where
// the nukes came from). The groups are those of the moment (as GroupRefs,
// which the editor's Delete keeps naming the same groups): `group` owned
// `country` (for a conquest, before it changed hands), `other_group` is the
// side of `other` (the conqueror's group). A group elimination names the
// group in `group` and its conqueror's in `other_group`; a politic's end
// names the politic in `politic`. The game's end names the winner's group
// (and, for a world converted, its politic). Where there is no second
// country, `other_group` still names the other side: the resistance's own
// people (the country's origin group) for an uprising or a liberation, the
// government installed by a revolution; a retreat names the aggressors' group.
struct Event {
    int32_t year = 0;
    int8_t month = 1;         // 1 to 12
    int8_t day_of_month = 1;  // 1 to 31
    EventKind kind = EventKind::troops_sent;
    uint8_t country = no_index;
    uint8_t other = no_index;
    GroupRef group = no_index;
    GroupRef other_group = no_index;
    uint8_t politic = no_index;

    bool operator==(const Event&) const = default;
};

}  // namespace kestrova
