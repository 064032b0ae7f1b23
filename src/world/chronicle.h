#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "world/event.h"

namespace kestrova {

// The whole game's log: every history entry with its date, its event when
// it has one (entries of games saved before events existed have none), and
// its text (empty for the kinds the rules write no text for). Nothing the
// rules read lives here. Texts share large blocks, each of them held once
// a block, so a long game costs little more than its distinct sentences.
// Years further back than kept_years before the newest entry are folded into
// one row each, with their counts by kind.
class Chronicle {
public:
    // Whole years kept, the newest entry's year included.
    static constexpr int32_t kept_years = 1000;
    // Folding waits until this many more years are due, then folds them at
    // once: appending stays cheap.
    static constexpr int32_t fold_batch_years = 10;
    // What a chronicle holds at most, however the game goes: the saved
    // form's bounds, for the save and the load alike, derive from these
    // (chronicle_archive.h), so that what loads saves. A text of the rules
    // names at most four names of 255 bytes; a longer one (of an older save)
    // is cut. The default world writes about 3 100 entries in its busiest
    // year (the first), 33 000 in its first century, 17 bytes of text each:
    // the entries and their texts leave room for the kept years (and a
    // batch) at 1 200 entries a year of 40 bytes, and a game busier still
    // folds its oldest years early. Folded years past their bound fold two
    // into one, the oldest first.
    static constexpr size_t max_text_bytes = 4096;
    static constexpr size_t max_entries = 1250000;
    static constexpr size_t max_text_total = size_t(48) << 20;
    static constexpr size_t max_folded_years = 100000;

    struct Entry {
        Event event;               // the date is always set; the rest only when kind is set
        bool has_kind = false;     // false: a line of an older save, text only
        uint32_t text_offset = 0;  // within its block of texts
        uint32_t text_length = 0;
    };
    // What is left of a year once folded: its counts by kind (index
    // event_kinds counts entries without a kind).
    struct FoldedYear {
        int32_t year = 0;
        std::array<uint32_t, event_kinds + 1> counts{};
        bool operator==(const FoldedYear&) const = default;
    };

    Chronicle() = default;
    // A copy looks its texts up in its own blocks.
    Chronicle(const Chronicle& other);
    Chronicle& operator=(const Chronicle& other);
    Chronicle(Chronicle&&) = default;
    Chronicle& operator=(Chronicle&&) = default;
    ~Chronicle() = default;

    void record(const Event& event, std::string_view text);
    // A line of an older save: its date and text, no kind.
    void record_text(int32_t year, int8_t month, int8_t day_of_month, std::string_view text);

    size_t size() const { return entries_.size(); }
    const Entry& entry(size_t i) const { return entries_[i]; }
    std::string_view text(size_t i) const;
    const std::vector<FoldedYear>& folded_years() const { return folded_; }

    // Counts every entry ever recorded, folded ones too: a view that has seen
    // n entries knows that entries from index size() - (recorded() - n) are new.
    uint64_t recorded() const { return recorded_; }

    void clear();
    // Makes out the same log, reusing what room it can, for reading (a
    // save's snapshot takes it every year): unlike a copy it does not look
    // up the texts it holds when it is given new ones.
    void copy_to(Chronicle& out) const;

    // Whether an entry kept names the group, on either side.
    bool names_group(GroupRef group) const;
    // Every entry kept names its groups anew, after the editor's deletion.
    void renumber_groups(const GroupMap& to);
    // After the editor's deletion of politic `deleted`, whose slot the last
    // politic's record moved into: the deleted one's entries name no
    // politic (none is kept for it), the moved one's its new slot.
    void renumber_politics(uint8_t deleted, uint8_t last);

    // What a saved game held, already checked against the bounds above: the
    // folded rows (years ascending) and the entries, whose texts are at their
    // offsets in texts.
    void restore(std::vector<FoldedYear> folded, std::vector<Entry> entries, std::string texts);

    // Texts are kept in blocks of this many bytes (or one longer text).
    static constexpr size_t text_block_bytes = 256 * 1024;

protected:
    void append(const Entry& entry, std::string_view text);
    void fold_old_years();
    // Folds every entry dated last_year or before.
    void fold_through(int64_t last_year);
    // Keeps the entries, their texts and the folded years within bounds.
    void keep_bounds();
    // A block whose entries are all folded goes.
    void drop_folded_blocks();
    // Where the next text goes: its block's offset, the block made when full.
    uint32_t place_text(std::string_view text);
    // newest_block_texts_ anew, from the entries whose texts are in the newest block.
    void index_newest_block();

    // Entries and texts grow by blocks and give folded ones back at once: a
    // vector or a string of a thousand years' log (some 30 MB) would need
    // twice its size at each regrowth, and after a load at its first entry.
    std::deque<Entry> entries_;
    std::deque<std::string> text_blocks_;  // each filled within its first capacity
    // The number (counted as recorded() counts) of the first entry whose
    // text is in each block.
    std::deque<uint64_t> block_first_;
    // The texts of the newest block, each once: the rules write the same
    // few sentences again and again, so a block holds each of them once.
    std::unordered_map<std::string_view, uint32_t> newest_block_texts_;
    std::vector<FoldedYear> folded_;
    uint64_t recorded_ = 0;
    // The bytes of text the entries kept hold, each entry its own (as the
    // saved form counts them).
    uint64_t text_total_ = 0;
};

}  // namespace kestrova
