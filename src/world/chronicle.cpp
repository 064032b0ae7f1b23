#include "world/chronicle.h"

#include <algorithm>
#include <cstdint>

#include "world/text.h"

namespace kestrova {

namespace {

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

bool event_kind_from_name(std::string_view name, EventKind& kind) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) {
            kind = EventKind(i);
            return true;
        }
    return false;
}

void Chronicle::append(const Entry& entry, std::string_view text) {
    Entry e = entry;
    if (text.size() > max_text_bytes) text = bounded_text_view(text, max_text_bytes);
    e.text_offset = uint32_t(texts_.size());
    e.text_length = uint32_t(text.size());
    texts_.append(text);
    entries_.push_back(e);
    recorded_ += 1;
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
    if (int64_t(entries_[first_].event.year) > newest - kept_years - fold_batch_years) return;
    fold_through(newest - kept_years);
}

void Chronicle::keep_bounds() {
    // The oldest year goes first; rarely more than one, never in a
    // game of the default world's pace.
    while (size() > max_entries || text_bytes() > max_text_total)
        fold_through(entries_[first_].event.year);
    if (folded_.size() <= max_folded_years) return;
    // The oldest half, two rows into one (the later's year, both counts).
    const size_t half = folded_.size() / 2;
    size_t out = 0;
    for (size_t i = 0; i < folded_.size(); ++i) {
        FoldedYear row = folded_[i];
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

void Chronicle::fold_through(int64_t last_folded) {
    while (first_ < entries_.size() && entries_[first_].event.year <= last_folded) {
        const Entry& e = entries_[first_];
        // An entry dated before the last folded year joins that row, so that
        // the rows stay in order.
        if (folded_.empty() || folded_.back().year < e.event.year)
            folded_.push_back(FoldedYear{e.event.year, {}});
        folded_.back().counts[e.has_kind ? size_t(e.event.kind) : event_kinds] += 1;
        ++first_;
    }
    if (2 * first_ >= entries_.size()) drop_folded();
}

void Chronicle::drop_folded() {
    entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(first_));
    first_ = 0;
    const uint32_t base = entries_.empty() ? uint32_t(texts_.size()) : entries_.front().text_offset;
    texts_.erase(0, base);
    for (Entry& e : entries_) e.text_offset -= base;
}

void Chronicle::clear() {
    entries_.clear();
    first_ = 0;
    texts_.clear();
    folded_.clear();
    recorded_ = 0;
}

void Chronicle::copy_to(Chronicle& out) const {
    const uint32_t base =
        first_ < entries_.size() ? entries_[first_].text_offset : uint32_t(texts_.size());
    out.entries_.resize(entries_.size() - first_);
    for (size_t i = first_; i < entries_.size(); ++i) {
        Entry e = entries_[i];
        e.text_offset -= base;
        out.entries_[i - first_] = e;
    }
    out.texts_.assign(texts_, base, std::string::npos);
    out.first_ = 0;
    out.folded_ = folded_;
    out.recorded_ = recorded_;
}

bool Chronicle::names_group(GroupRef group) const {
    for (size_t i = first_; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.has_kind && (e.event.group == group || e.event.other_group == group)) return true;
    }
    return false;
}

void Chronicle::renumber_groups(const GroupRenumbering& to) {
    for (size_t i = first_; i < entries_.size(); ++i) {
        Event& e = entries_[i].event;
        if (!entries_[i].has_kind) continue;
        e.group = to(e.group);
        e.other_group = to(e.other_group);
    }
}

void Chronicle::restore(std::vector<FoldedYear> folded, std::vector<Entry> entries,
                        std::string texts) {
    folded_ = std::move(folded);
    entries_ = std::move(entries);
    texts_ = std::move(texts);
    first_ = 0;
    recorded_ = entries_.size();
    for (const FoldedYear& row : folded_)
        for (const uint32_t n : row.counts) recorded_ += n;
}

}  // namespace kestrova
