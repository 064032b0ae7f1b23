#pragma once

// The whole game's log as a saved game holds it: one bytes field, the
// length of the packed form (8 bytes, little-endian) and that form
// compressed with Zstandard (compressed_bytes.h). The packed form, with unsigned LEB128 numbers:
//   folded rows: count, then for each its year (zig-zag) and event_kinds + 1
//                counts (the last: entries without a kind)
//   texts:       count, then for each its length and bytes; an entry's text
//                is named by its number, so a text written a thousand times
//                is stored once
//   entries:     count, then for each the change of year from the entry
//                before (zig-zag), month, day, kind (255: none), and for an
//                entry with a kind its country and other (a byte each), its
//                group and other_group (numbers: GroupRef), its politic (a
//                byte); then its text's number. Games of archive version 2
//                held the two groups in a byte each.
// Reading checks every count and number against what is left and against
// the bounds of its value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "world/chronicle.h"
#include "world/message.h"

namespace kestrova {

// What the load accepts is what a chronicle can hold (Chronicle's bounds),
// so that whatever loads saves again: at most max_folded_years rows,
// max_entries entries, no more distinct texts than entries, each text of
// at most max_text_bytes and all the entries' texts together (each distinct
// text is packed once, but every entry holds its own) at most
// max_chronicle_text_bytes. The packed form is refused beyond the length
// those give, before anything is allocated for it.
constexpr size_t max_chronicle_text_bytes = Chronicle::max_text_total;
constexpr size_t max_packed_entry_bytes = 5 + 2 + 6 + 3;  // year, date, kind and indices, text
constexpr size_t max_packed_folded_bytes = 5 + (event_kinds + 1) * 5;
constexpr size_t max_chronicle_bytes =
    3 * 10 + Chronicle::max_folded_years * max_packed_folded_bytes +
    Chronicle::max_entries * (2 + max_packed_entry_bytes) + max_chronicle_text_bytes;

// How the packed form names an entry's groups: in a byte each (archive
// version 2), or as numbers that may name one of the game's retired_groups.
struct ChronicleLayout {
    bool byte_groups = false;
    size_t retired_groups = 0;
};

// The chronicle compressed, or nothing with the reason in error.
std::optional<Message::Bytes> pack_chronicle(const Chronicle& chronicle, std::string& error);
// The chronicle of the bytes, or false with what is wrong in error; out is
// untouched then.
bool unpack_chronicle(std::span<const uint8_t> bytes, Chronicle& out, std::string& error,
                      const ChronicleLayout& layout = {});

// A log's text as the desktop wrote it before events existed ("\n" before
// each second's reports, then "<date>  \t\t<text>", further reports of that
// second on lines starting with four tabs): each report becomes an entry
// without a kind, under its date. Lines that are neither continue the
// report before them (a text of several lines); text before any date takes
// the first date found, or the given one. A text is cut at the chronicle's
// bound; a log of more reports than a chronicle holds is refused (false,
// the reason in error).
bool record_log_text(std::string_view log, Chronicle& out, int32_t year, int8_t month,
                     int8_t day_of_month, std::string& error);

}  // namespace kestrova
