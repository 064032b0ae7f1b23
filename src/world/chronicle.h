#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/event.h"

namespace kestrova {

// The whole game's log: every history entry with its date, its event when
// it has one (entries of games saved before events existed have none), and
// its text (empty for the kinds the rules write no text for). Nothing the
// rules read lives here. Texts share one buffer, so a long game costs little
// more than its characters.
class Chronicle {
public:
    struct Entry {
        Event event;            // the date is always set; the rest only when kind is set
        bool has_kind = false;  // false: a line of an older save, text only
        uint32_t text_offset = 0;
        uint32_t text_length = 0;
    };
    // What is left of a year once folded: its counts by kind (index
    // event_kinds counts entries without a kind).
    struct FoldedYear {
        int32_t year = 0;
        std::array<uint32_t, event_kinds + 1> counts{};
        bool operator==(const FoldedYear&) const = default;
    };

    void record(const Event& event, std::string_view text);
    // A line of an older save: its date and text, no kind.
    void record_text(int32_t year, int8_t month, int8_t day_of_month, std::string_view text);

    size_t size() const { return entries_.size(); }
    const Entry& entry(size_t i) const { return entries_[i]; }
    std::string_view text(size_t i) const {
        const Entry& e = entries_[i];
        return std::string_view(texts_).substr(e.text_offset, e.text_length);
    }
    const std::vector<FoldedYear>& folded_years() const { return folded_; }

    // Counts every entry ever recorded, folded ones too: a view that has seen
    // n entries knows that entries from index size() - (recorded() - n) are new.
    uint64_t recorded() const { return recorded_; }

    void clear();

protected:
    std::vector<Entry> entries_;
    std::string texts_;
    std::vector<FoldedYear> folded_;
    uint64_t recorded_ = 0;
};

}  // namespace kestrova
