#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/chronicle.h"

namespace kestrova {

// What the log shows of the chronicle. Every part left at its default lets
// every entry through; the parts set must all hold.
struct LogFilter {
    // False: only entries with one of `kinds` (entries without a kind never).
    bool all_kinds = true;
    std::bitset<event_kinds> kinds;
    // Entries whose either side is this group (the player's); entries
    // without a kind say nothing of groups and never pass.
    uint8_t group = no_index;
    // Entries about this country on either side; an entry without a kind
    // passes when `country_name` stands in its text as a whole word.
    uint8_t country = no_index;
    std::string country_name;
    // Found anywhere in the text, ignoring ASCII case.
    std::string text;
    // The text searched for the entries the rules write none for (a nuclear
    // strike, a held defence): what the log shows in its place. Unset, such
    // entries are searched as empty.
    std::function<std::string(const Event&)> describe;
    // The text searched for the entries with an event when the log words
    // them otherwise than the rules did (in another language), given the
    // rules' line and room to word it in (kept from line to line). Unset,
    // the rules' line is searched.
    std::function<std::string_view(const Event&, std::string_view, std::string&)> reword;
};

// Whether the entry passes.
bool passes(const Chronicle& chronicle, size_t index, const LogFilter& filter);

// The indices of the entries from `first` on that pass, in order.
std::vector<uint32_t> filter_chronicle(const Chronicle& chronicle, const LogFilter& filter,
                                       size_t first = 0);

// `needle` in `text`, ignoring ASCII case.
bool contains_ignoring_case(std::string_view text, std::string_view needle);
// `word` in `text` with no letter or digit touching either end.
bool contains_word(std::string_view text, std::string_view word);

}  // namespace kestrova
