#pragma once

// The game's statistics as the saved game's "statistics" field: a 4-byte
// little-endian length of the packed figures, then those figures
// compressed with Zstandard (compressed_bytes.h). The packed figures, every number little-endian,
// floats and doubles as their bit patterns:
//
//   1 byte   format (2)
//   4 bytes  count of yearly rows, then each row
//   4 bytes  count of monthly rows, then each row
//   2 bytes  count of the month's tally entries, then each entry:
//            2 bytes group, 4 bytes each conquests, battles, revolutions
//
// A row: 4 bytes year, 1 byte month, 2 bytes count of groups, then each
// group's standing: 2 bytes group, 4 countries, 8 population, 4 power share
// (float), 8 infantry, 4 each tank, marine, airforce, missile, nuke, dca,
// 8 money, 8 gnp, 8 mean tech (double), 4 each conquests, battles,
// revolutions.
//
// A group is a GroupRef: a slot, or one of the game's retired groups. Format
// 1 (games of archive version 2) held slots only, in 1 byte each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "world/message.h"
#include "world/retired_groups.h"
#include "world/statistics.h"

namespace kestrova {

struct Calendar;

// The packed sizes of a row without its groups, of one group's standing
// (its two-byte group included) and of one entry of the month's tally.
constexpr size_t statistics_row_head_bytes = 4 + 1 + 2;
constexpr size_t statistics_standing_bytes = 2 + 4 + 8 + 4 + 8 + 6 * 4 + 8 + 8 + 8 + 3 * 4;
constexpr size_t statistics_tally_entry_bytes = 1 + 3 * 4;
constexpr size_t statistics_retired_tally_entry_bytes = 2 + 3 * 4;

// No saved game's statistics unpack larger: the most rows a game keeps
// however long it runs (Statistics::max_rows), each of all 256 groups, and
// the tally of every slot and of every retired group (about 88 MB). The
// same bounds serve the save and the load, so what loads saves.
constexpr size_t max_statistics_bytes =
    1 + 4 + 4 +
    Statistics::max_rows * (statistics_row_head_bytes + 256 * statistics_standing_bytes) + 2 +
    256 * statistics_tally_entry_bytes +
    max_retired_groups * statistics_retired_tally_entry_bytes;

// Nothing, with the reason in error, when the figures are beyond the bound
// (they cannot be) or the compressor fails (it does not, short of memory).
std::optional<Message::Bytes> pack_statistics(const Statistics& statistics,
                                              const EventTally& tally, std::string& error);

// Reads untrusted bytes: false, with out and tally untouched and the fault in
// error, unless every count, index, order, bound and number holds. Rows may
// not be dated after today, nor in today's month before its last day (the
// day its row is taken); a group beyond the slots must be one of the game's
// retired_groups.
bool unpack_statistics(std::span<const uint8_t> bytes, const Calendar& today, Statistics& out,
                       EventTally& tally, std::string& error, size_t retired_groups = 0);

}  // namespace kestrova
