/*
 * Appends dated entries to a log, shares their texts in blocks, and folds the oldest years into
 * counts when the log grows too long. Both record functions go through append, which places the
 * text, pushes the entry and then folds. An entry does not say which block holds its text: its
 * number is looked up in block_first_, so entries_, recorded_ and block_first_ must stay in step.
 * The lookup of shared texts holds views into the newest block, and is emptied or rebuilt when
 * that block is replaced.
 */
#include "world/chronicle.h"

#include <algorithm>
#include <cstdint>

#include "world/text.h"

namespace kestrova {

namespace {

// Indexed by the value of EventKind: the order here must be the enum's, or names and kinds part
// ways in both directions.
constexpr std::array<std::string_view, event_kinds> kKindNames = {
    "troops_sent",      "attack_blocked",     "resistance_attack", "troops_reached",
    "attack",           "aggressors_retreat", "surrender",         "too_weak",
    "liberated",        "conquered",          "revolution",        "game_end",
    "group_eliminated", "politic_destroyed",  "nuclear_strike",    "attack_repelled",
};

}  // namespace

std::string_view event_kind_name(EventKind kind) {
    const size_t i = size_t(kind);
    return i < kKindNames.size() ? kKindNames[i] : std::string_view("unknown");
}

// On false, kind keeps the value the caller gave it.
bool event_kind_from_name(std::string_view name, EventKind& kind) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) {
            kind = EventKind(i);
            return true;
        }
    return false;
}

Chronicle::Chronicle(const Chronicle& other) {
    other.copy_to(*this);
    index_newest_block();
}

Chronicle& Chronicle::operator=(const Chronicle& other) {
    if (this == &other) return *this;
    other.copy_to(*this);
    index_newest_block();
    return *this;
}

void Chronicle::index_newest_block() {
    newest_block_texts_.clear();
    if (text_blocks_.empty()) return;
    const std::string& block = text_blocks_.back();
    const uint64_t first_kept = recorded_ - entries_.size();
    // Index of the first kept entry with its text in the newest block. With 800 recorded and 300
    // kept, first_kept is 500: a block starting at number 600 gives 100, one starting at 450 has
    // lost 50 entries to folding and gives 0.
    const uint64_t from = std::max(block_first_.back(), first_kept) - first_kept;
    for (size_t i = size_t(from); i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.text_length == 0 || e.text_offset > block.size()) continue;
        newest_block_texts_.emplace(std::string_view(block).substr(e.text_offset, e.text_length),
                                    e.text_offset);
    }
}

std::string_view Chronicle::text(size_t i) const {
    const Entry& e = entries_[i];
    // The entry's number since the log began, which folding leaves alone while the index i shifts.
    // With blocks starting at 0 and 500, entry 499 finds the first and 500 the second.
    const uint64_t number = recorded_ - entries_.size() + i;
    // The last block whose first entry is at or before this one.
    const auto after = std::upper_bound(block_first_.begin(), block_first_.end(), number);
    if (after == block_first_.begin()) return {};
    const std::string& block = text_blocks_[size_t(after - block_first_.begin() - 1)];
    return std::string_view(block).substr(std::min<size_t>(e.text_offset, block.size()),
                                          e.text_length);
}

uint32_t Chronicle::place_text(std::string_view text) {
    if (!text_blocks_.empty()) {
        // Needs no room, but the very first entry still opens a block, even with an empty text.
        if (text.empty()) return 0;
        if (const auto found = newest_block_texts_.find(text); found != newest_block_texts_.end())
            return found->second;
    }
    if (text_blocks_.empty() ||
        text_blocks_.back().size() + text.size() > text_blocks_.back().capacity()) {
        text_blocks_.emplace_back();
        text_blocks_.back().reserve(std::max(text_block_bytes, text.size()));
        // append and restore count the entry only after this call, so recorded_ is still the
        // number of the entry being placed.
        block_first_.push_back(recorded_);
        // Offsets into the previous block must go: the new entry's number leads to this block,
        // where they would point at other text.
        newest_block_texts_.clear();
    }
    // The block never grows past its first capacity: views into it hold.
    std::string& block = text_blocks_.back();
    const auto offset = uint32_t(block.size());
    block.append(text);
    if (!text.empty()) newest_block_texts_.emplace(std::string_view(block).substr(offset), offset);
    return offset;
}

void Chronicle::append(const Entry& entry, std::string_view text) {
    Entry e = entry;
    if (text.size() > max_text_bytes) text = bounded_text_view(text, max_text_bytes);
    e.text_offset = place_text(text);
    e.text_length = uint32_t(text.size());
    entries_.push_back(e);
    recorded_ += 1;
    text_total_ += text.size();
    fold_old_years();
    keep_bounds();
}

void Chronicle::record(const Event& event, std::string_view text) {
    Entry entry;
    entry.event = event;
    entry.has_kind = true;
    append(entry, text);
}

void Chronicle::record_text(int32_t year, int8_t month, int8_t day_of_month,
                            std::string_view text) {
    Entry entry;
    entry.event.year = year;
    entry.event.month = month;
    entry.event.day_of_month = day_of_month;
    append(entry, text);
}

void Chronicle::fold_old_years() {
    if (size() == 0) return;
    const int64_t newest = entries_.back().event.year;
    // With the newest year 3076 nothing folds while the oldest entry is of 2067; at 2066 the years
    // through 2076 fold, which leaves the 1000 years 2077 to 3076.
    if (int64_t(entries_.front().event.year) > newest - kept_years - fold_batch_years) return;
    fold_through(newest - kept_years);
}

// Each pass of the first loop folds at least the front entry, so it ends, if need be with no
// entries left.
void Chronicle::keep_bounds() {
    // The oldest year goes first; rarely more than one, never in a
    // game of the default world's pace.
    while (size() > max_entries || text_total_ > max_text_total)
        fold_through(entries_.front().event.year);
    if (folded_.size() <= max_folded_years) return;
    // The oldest half, two rows into one (the later's year, both counts).
    const size_t half = folded_.size() / 2;
    size_t out = 0;
    for (size_t i = 0; i < folded_.size(); ++i) {
        FoldedYear row = folded_[i];
        // At 100001 rows half is 50000: these become 25000 merged rows and the other 50001 stay,
        // 75001 in all. out never passes i, so rows are rewritten in place.
        if (i + 1 < half) {
            const FoldedYear& next = folded_[++i];
            row.year = next.year;
            for (size_t k = 0; k < row.counts.size(); ++k)
                row.counts[k] = uint32_t(
                    std::min<uint64_t>(uint64_t(row.counts[k]) + next.counts[k], UINT32_MAX));
        }
        folded_[out++] = row;
    }
    folded_.resize(out);
}

// Only the front entry is tested: an old date behind a later one waits until that one folds.
void Chronicle::fold_through(int64_t last_folded) {
    while (!entries_.empty() && entries_.front().event.year <= last_folded) {
        const Entry& e = entries_.front();
        // An entry dated before the last folded year joins that row, so that
        // the rows stay in order.
        if (folded_.empty() || folded_.back().year < e.event.year)
            folded_.push_back(FoldedYear{e.event.year, {}});
        folded_.back().counts[e.has_kind ? size_t(e.event.kind) : event_kinds] += 1;
        text_total_ -= e.text_length;
        entries_.pop_front();
    }
    drop_folded_blocks();
}

void Chronicle::drop_folded_blocks() {
    const uint64_t first_kept = recorded_ - entries_.size();
    // A block can go once the next one starts at or before the first kept number; the last block
    // has no next and waits until no entry is left.
    while (!block_first_.empty() &&
           (block_first_.size() == 1 ? entries_.empty() : block_first_[1] <= first_kept)) {
        block_first_.pop_front();
        text_blocks_.pop_front();
        // Its keys are views into the block just freed.
        if (text_blocks_.empty()) newest_block_texts_.clear();
    }
}

void Chronicle::clear() {
    entries_.clear();
    text_blocks_.clear();
    block_first_.clear();
    newest_block_texts_.clear();
    folded_.clear();
    recorded_ = 0;
    text_total_ = 0;
}

void Chronicle::copy_to(Chronicle& out) const {
    out.entries_ = entries_;
    out.text_blocks_ = text_blocks_;
    out.block_first_ = block_first_;
    out.folded_ = folded_;
    out.recorded_ = recorded_;
    out.text_total_ = text_total_;
    // A snapshot is read, not written to: it goes without the lookup of the
    // newest block's texts, whose making is most of a copy's cost. A text
    // given to it later is kept all the same, only not shared.
    out.newest_block_texts_.clear();
}

bool Chronicle::names_group(GroupRef group) const {
    for (const Entry& e : entries_)
        if (e.has_kind && (e.event.group == group || e.event.other_group == group)) return true;
    return false;
}

void Chronicle::renumber_groups(const GroupMap& to) {
    for (Entry& entry : entries_) {
        if (!entry.has_kind) continue;
        entry.event.group = to(entry.event.group);
        entry.event.other_group = to(entry.event.other_group);
    }
}

void Chronicle::renumber_politics(uint8_t deleted, uint8_t last) {
    for (Entry& entry : entries_) {
        if (!entry.has_kind) continue;
        uint8_t& p = entry.event.politic;
        // Tested first, so that a deleted politic that was itself the last becomes no_index.
        if (p == deleted)
            p = no_index;
        else if (p == last)
            p = deleted;
    }
}

void Chronicle::restore(std::vector<FoldedYear> folded, std::vector<Entry> entries,
                        std::string texts) {
    clear();
    folded_ = std::move(folded);
    // Folded entries count too, so the numbers of the kept ones, and the block starts place_text
    // takes from them, continue after the folded.
    for (const FoldedYear& row : folded_)
        for (const uint32_t n : row.counts) recorded_ += n;
    for (const Entry& saved : entries) {
        Entry e = saved;
        const std::string_view text = std::string_view(texts).substr(
            std::min<size_t>(e.text_offset, texts.size()), e.text_length);
        e.text_offset = place_text(text);
        e.text_length = uint32_t(text.size());
        entries_.push_back(e);
        recorded_ += 1;
        text_total_ += text.size();
    }
}

}  // namespace kestrova
