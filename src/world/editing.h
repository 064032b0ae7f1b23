#pragma once

#include <cstdint>

#include "world/world.h"

namespace kestrova {

// The scenario editor's changes to the world's structure. The confirmation
// alerts and the repaints are the windows' business; these only change the
// world, and say why nothing happened so that the window shows the right
// alert.
enum class EditOutcome { done, at_limit, last_one };

// The highest group or politic index the editor hands out.
constexpr uint8_t max_editor_index = 63;

// The editors' selection follows the selected country: selected_group
// becomes its group and selected_politic that group's politic. false when
// the country or its group is missing, the rest of the selection left as it
// was.
bool follow_selected_country(const World& world, Selection& selection);

// A new computer group in slot last_group + 1 ("New Group", colour
// (0, 255, 0) with alpha 0, politic 0, no flag file), which country
// `joining` joins (its origin_group stays; no_index or a missing country:
// none). at_limit when last_group is already max_editor_index.
EditOutcome add_group(World& world, uint8_t joining);

// Deletes group d: its countries go to first_group, the last group's record
// moves into slot d (keeping id d) and its countries follow it. Every group
// index a country holds (group, origin_group, attacker_group) follows the
// same shuffle, so none points past last_group afterwards. Country
// `moving` (the editor's selected one) then belongs to first_group, unless
// it is no_index. last_one when only one group is left;
// at_limit, changing nothing, when d is not a group in use.
//
// The past follows the records, not the countries: what the log, the
// statistics and the month's tally say of group d becomes a new retired
// group's (its name and colour kept in today.retired_groups; none is made
// when d has no past), and what they say of the last group moves to d with
// its record.
EditOutcome delete_group(World& world, uint8_t d, uint8_t moving);

// A new politic "New Politic" in slot last_politic + 1, every relation
// friendly; group `taking` takes it (no_index or a missing group: none).
// at_limit when last_politic is already max_editor_index.
EditOutcome add_politic(World& world, uint8_t taking);

// Deletes politic d: its groups go to first_politic, the last politic's
// record moves into slot d (keeping id d) and its groups follow it. In every
// politic in use the relation entry d takes the entry toward the moved
// politic and the old last entry is cleared, so every relation keeps its
// meaning and a politic added later in the freed slot starts clean. Group
// `following` (the editor's selected one; no_index: none) then takes
// first_politic. last_one when only one politic
// is left; at_limit, changing nothing, when d is not a politic in use.
EditOutcome delete_politic(World& world, uint8_t d, uint8_t following);

}  // namespace kestrova
