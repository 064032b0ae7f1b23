/*
 * Keeps the name and colour of groups that are gone, and turns that table into bytes and back. A
 * retired group's reference is retired_group_base plus its position in the table, so entries must
 * stay in order and none may be taken out while references to them remain. group_look answers for
 * live and retired references alike, choosing by that base. The packing and unpacking functions
 * mirror each other byte for byte, so a change to one needs the same change in the other.
 */
#include "world/retired_groups.h"

#include "world/group.h"
#include "world/text.h"
#include "world/world.h"

namespace kestrova {

namespace {

constexpr size_t colour_bytes = 4;
// The smallest group: an empty name and its colour.
constexpr size_t min_group_bytes = 1 + colour_bytes;

}  // namespace

GroupRef retire_group(std::vector<RetiredGroup>& retired, const Group& group) {
    if (retired.size() >= max_retired_groups) return no_index;
    retired.push_back({group.name.substr(0, Group::max_name), group.colour});
    // The new entry is the last one, so the first group retired into an empty table gets
    // retired_group_base itself and the second gets one more.
    return GroupRef(retired_group_base + retired.size() - 1);
}

// The name in the result is a view into the world's own string, so use it before that group or the
// retired table changes.
std::optional<GroupLook> group_look(const World& world, GroupRef group) {
    if (group < retired_group_base) {
        // no_index lies in the range of live references, so it has to be caught before it is used
        // as an index.
        if (group == no_index) return std::nullopt;
        const Group* g = world.groups[group].get();
        if (!g) return std::nullopt;
        return GroupLook{g->name, g->colour};
    }
    const auto& retired = world.today.retired_groups;
    const size_t k = size_t(group - retired_group_base);
    if (k >= retired.size()) return std::nullopt;
    return GroupLook{retired[k].name, retired[k].colour};
}

std::vector<uint8_t> pack_retired_groups(const std::vector<RetiredGroup>& retired) {
    std::vector<uint8_t> out;
    const auto count = uint32_t(retired.size());
    // Lowest byte first: a count of 258 is written as 2, 1, 0, 0.
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(count >> (8 * k)));
    for (const RetiredGroup& g : retired) {
        // retire_group keeps names within Group::max_name, below 256.
        const std::string_view name = std::string_view(g.name).substr(0, Group::max_name);
        out.push_back(uint8_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        for (const uint8_t c : {g.colour.red, g.colour.green, g.colour.blue, g.colour.alpha})
            out.push_back(c);
    }
    return out;
}

bool unpack_retired_groups(std::span<const uint8_t> bytes, std::vector<RetiredGroup>& out,
                           std::string& error) {
    if (bytes.size() < 4) {
        error = "holds " + std::to_string(bytes.size()) + " bytes, too few for its count";
        return false;
    }
    uint32_t count = 0;
    for (size_t k = 0; k < 4; ++k) count |= uint32_t(bytes[k]) << (8 * k);
    size_t at = 4;
    if (count > max_retired_groups) {
        error = "counts " + std::to_string(count) + " groups, more than " +
                std::to_string(max_retired_groups);
        return false;
    }
    // Checked before the table is allocated, so a short input cannot ask for a large one: 3 groups
    // need at least 15 bytes after the count.
    if (uint64_t(count) * min_group_bytes > bytes.size() - at) {
        error = "counts " + std::to_string(count) + " groups, more than its " +
                std::to_string(bytes.size()) + " bytes hold";
        return false;
    }
    std::vector<RetiredGroup> groups(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "group " + std::to_string(i);
        // Earlier names may have taken what the count left for this one.
        if (at >= bytes.size()) {
            error = which + " runs past the end";
            return false;
        }
        const size_t length = bytes[at++];
        if (length > Group::max_name) {
            error = which + "'s name is " + std::to_string(length) + " bytes long, more than " +
                    std::to_string(Group::max_name);
            return false;
        }
        // The length byte was just read, so at is no more than the size and the subtraction cannot
        // wrap. A name of 3 bytes needs 7 more here, its colour included.
        if (bytes.size() - at < length + colour_bytes) {
            error = which + " runs past the end";
            return false;
        }
        RetiredGroup& g = groups[i];
        g.name.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        if (g.name.find('\0') != std::string::npos) {
            error = which + "'s name holds a NUL character";
            return false;
        }
        // Shown by every window and written into the JSON, as the groups' own.
        if (const size_t bad = first_invalid_utf8(g.name); bad != std::string::npos) {
            error = which + "'s name is not UTF-8 text (at byte " + std::to_string(bad) + ")";
            return false;
        }
        g.colour = Colour{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
        at += colour_bytes;
    }
    if (at != bytes.size()) {
        error = std::to_string(bytes.size() - at) + " bytes follow the groups";
        return false;
    }
    // Reached only when every byte is accounted for; until here the groups are built aside, which
    // is what leaves out as it was on failure.
    out = std::move(groups);
    return true;
}

}  // namespace kestrova
