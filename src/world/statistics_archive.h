#pragma once

// The game's statistics as the saved game's "statistics" field: a 4-byte
// little-endian length of the packed figures, then those figures
// compressed with Zstandard (compressed_bytes.h). The packed figures, every number little-endian,
// floats and doubles as their bit patterns:
//
//   1 byte   format (1)
//   4 bytes  count of yearly rows, then each row
//   4 bytes  count of monthly rows, then each row
//   2 bytes  count of the month's tally entries, then each entry:
//            1 byte group, 4 bytes each conquests, battles, revolutions
//
// A row: 4 bytes year, 1 byte month, 2 bytes count of groups, then each
// group's standing: 1 byte group, 4 countries, 8 population, 4 power share
// (float), 8 infantry, 4 each tank, marine, airforce, missile, nuke, dca,
// 8 money, 8 gnp, 8 mean tech (double), 4 each conquests, battles,
// revolutions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "world/message.h"
#include "world/statistics.h"

namespace kestrova {

struct Calendar;

// No saved game's statistics unpack larger: a 10 000-year game of 256
// groups stays well below.
constexpr size_t max_statistics_bytes = size_t(64) << 20;

// Nothing when the compressor fails (it does not, short of memory).
std::optional<Message::Bytes> pack_statistics(const Statistics& statistics,
                                              const EventTally& tally);

// Reads untrusted bytes: false, with out and tally untouched and the fault in
// error, unless every count, index, order, bound and number holds. Rows may
// not be dated after today, nor in today's month before its last day (the
// day its row is taken).
bool unpack_statistics(std::span<const uint8_t> bytes, const Calendar& today, Statistics& out,
                       EventTally& tally, std::string& error);

}  // namespace kestrova
