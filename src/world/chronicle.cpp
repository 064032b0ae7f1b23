#include "world/chronicle.h"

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

void Chronicle::record(const Event& event, std::string_view text) {
    Entry entry;
    entry.event = event;
    entry.has_kind = true;
    entry.text_offset = uint32_t(texts_.size());
    entry.text_length = uint32_t(text.size());
    texts_.append(text);
    entries_.push_back(entry);
    recorded_ += 1;
}

void Chronicle::record_text(int32_t year, int8_t month, int8_t day_of_month,
                            std::string_view text) {
    Entry entry;
    entry.event.year = year;
    entry.event.month = month;
    entry.event.day_of_month = day_of_month;
    entry.text_offset = uint32_t(texts_.size());
    entry.text_length = uint32_t(text.size());
    texts_.append(text);
    entries_.push_back(entry);
    recorded_ += 1;
}

void Chronicle::clear() {
    entries_.clear();
    texts_.clear();
    folded_.clear();
    recorded_ = 0;
}

}  // namespace kestrova
