#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class World;

// The rules' whole state as one 64-bit figure (FNV-1a's steps over every
// field's exact bits, floating values by their bit patterns, the same on
// any machine): the calendar, the clock and the level, the mailbox, the random
// numbers' state, every country, group and politic of the in-use ranges
// (what the rules walk and a save keeps) and every weapon. The record
// tables give the fields, so a field added to them is digested too.
//
// Left out, because the rules never read them: the pulse countdown (where
// the window's timer stands within a day), the chronicle, the statistics and what is derived from the owners
// (rebuilt from the countries).
uint64_t digest(const World& world);

// The digest functions a record may name by its kind byte, so that a save
// is checked by the function its digests were taken with: 1 is digest().
constexpr uint8_t fnv_digest_kind = 1;
bool known_digest_kind(uint8_t kind);
// The digest of that kind; only known kinds are asked for (a save naming
// another is refused at its load).
uint64_t digest(const World& world, uint8_t kind);

// The first place where two worlds' rules' states differ, in the digest's
// order: "day", "rng", "country 21 (Russia)", "group 3 (...)", ...; the
// field's name as the archive names it; and both values as text.
struct StateDifference {
    std::string place;
    std::string field;
    std::string first, second;
    bool operator==(const StateDifference&) const = default;
};
std::optional<StateDifference> first_difference(const World& first, const World& second);

// Every place where they differ, in the digest's order, at most `limit`
// of them; `total`, when given, counts them all. Fields are matched by
// their record's index, not its name, so a renamed country shows its name
// and its other fields as they are; a record present in one world only
// shows as its "present" line alone.
std::vector<StateDifference> differences(const World& first, const World& second, size_t limit,
                                         size_t* total = nullptr);

// "country 21 (Russia) money: 12 against 13"
std::string difference_text(const StateDifference& difference);

}  // namespace kestrova
