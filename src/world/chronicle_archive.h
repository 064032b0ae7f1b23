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

// The packed form is refused beyond this length, before anything is
// allocated for it; and so are the texts of all entries together (each
// distinct text is packed once, but every entry holds its own). Saving
// keeps to both, so that every file saved loads.
constexpr size_t max_chronicle_bytes = size_t(128) << 20;
constexpr size_t max_chronicle_text_bytes = size_t(512) << 20;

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
// the first date found, or the given one.
void record_log_text(std::string_view log, Chronicle& out, int32_t year, int8_t month,
                     int8_t day_of_month);

}  // namespace kestrova
