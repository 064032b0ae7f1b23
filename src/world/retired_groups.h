#pragma once

// The groups the editor deleted, kept with the game so that their past
// (events, statistics) stays theirs, under their own name and colour.
//
// A saved game holds them in its "retired_groups" field, plain bytes, every
// number little-endian: 4 bytes count, then for each group 1 byte the
// length of its name, the name, and its colour as 4 bytes (red, green,
// blue, alpha).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/colour.h"
#include "world/event.h"

namespace kestrova {

class Group;
class World;

struct RetiredGroup {
    std::string name;
    Colour colour;
    bool operator==(const RetiredGroup&) const = default;
};

// As many as references can name: group references are 16 bits.
inline constexpr size_t max_retired_groups = size_t(max_group_ref - retired_group_base) + 1;

inline bool is_retired(GroupRef group) {
    return group >= retired_group_base && group <= max_group_ref;
}

// Keeps the group's name and colour; the retired group's reference, or
// no_index when the table is full (its past is then no one's).
GroupRef retire_group(std::vector<RetiredGroup>& retired, const Group& group);

// How the past shows a group.
struct GroupLook {
    std::string_view name;
    Colour colour;
};
// The group now in that slot (the renumbering keeps it the same group) or
// the retired one; nothing for no_index, an empty slot or a retired group
// the game does not have.
std::optional<GroupLook> group_look(const World& world, GroupRef group);

std::vector<uint8_t> pack_retired_groups(const std::vector<RetiredGroup>& retired);
// Reads untrusted bytes: false, out untouched and the fault in error, unless
// every count, length and name holds.
bool unpack_retired_groups(std::span<const uint8_t> bytes, std::vector<RetiredGroup>& out,
                           std::string& error);

}  // namespace kestrova
