#include "world/important_events.h"

#include <algorithm>
#include <tuple>

#include "world/day.h"

namespace kestrova {

namespace {

bool concerns(const Event& e, uint8_t g) {
    return e.group == g || e.other_group == g;
}

// A country of the player's changed hands, or a group left the war.
bool first_rank(const Event& e, uint8_t g) {
    switch (e.kind) {
        case EventKind::conquered:
        case EventKind::liberated:  // taken from its occupant by its own people
            return concerns(e, g);
        case EventKind::group_eliminated:
            return true;
        default:
            return false;
    }
}

bool before(const Event& a, const Event& b) {
    return std::tie(a.year, a.month, a.day_of_month) < std::tie(b.year, b.month, b.day_of_month);
}

}  // namespace

std::vector<size_t> important_events(const Chronicle& chronicle, uint8_t player_group, size_t n) {
    std::vector<size_t> first, rest;
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const Chronicle::Entry& entry = chronicle.entry(i);
        if (!entry.has_kind) continue;
        if (first_rank(entry.event, player_group))
            first.push_back(i);
        else if (concerns(entry.event, player_group))
            rest.push_back(i);
    }
    // The log is written day by day, but a loaded older part may not be:
    // order by date, the log's order among equals.
    const auto by_date = [&](size_t a, size_t b) {
        return before(chronicle.entry(a).event, chronicle.entry(b).event);
    };
    std::stable_sort(first.begin(), first.end(), by_date);
    std::stable_sort(rest.begin(), rest.end(), by_date);
    std::vector<size_t> ranked;
    for (const std::vector<size_t>* part : {&first, &rest})
        for (size_t i : *part) {
            if (ranked.size() >= n) return ranked;
            ranked.push_back(i);
        }
    return ranked;
}

WarLength war_length(int32_t from_year, int32_t from_month, int32_t from_day, int32_t to_year,
                     int32_t to_month, int32_t to_day) {
    // Days since year 0 on a calendar of 365-day years; in 64 bits, since
    // any two years of 32 bits are at most 2^32 years apart.
    const auto day_number = [](int64_t y, int32_t m, int32_t d) {
        int64_t n = y * 365 + d;
        for (int32_t k = 1; k < m; ++k) n += month_length_of(k);
        return n;
    };
    const int64_t end = day_number(to_year, to_month, to_day);
    if (end < day_number(from_year, from_month, from_day)) return {};
    // The last monthly anniversary not after the end, its day cut to the
    // month's length (30 January, then 28 February).
    int64_t months = (int64_t(to_year) - from_year) * 12 + (to_month - from_month);
    int64_t anniversary = 0;
    while (true) {
        const int64_t index = (from_month - 1) + months;
        const int64_t y = from_year + index / 12;
        const auto m = int32_t(index % 12 + 1);
        anniversary = day_number(y, m, std::min(from_day, month_length_of(m)));
        if (anniversary <= end || months == 0) break;
        months -= 1;
    }
    return {months / 12, int32_t(months % 12), int32_t(end - anniversary)};
}

}  // namespace kestrova
