/*
 * Counts a month's events by group and keeps the monthly figures within a bounded number of rows.
 * EventTally gathers the counts; Statistics takes finished months through add_month, moves surplus
 * ones into yearly rows and lets fold_older thin those by age. Both foldings go through fold_into,
 * which relies on groups being in ascending order within a row, so renumbering has to restore that
 * order. The rows themselves must run from oldest to newest, since only neighbours are merged.
 */
#include "world/statistics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "world/retired_groups.h"

namespace kestrova {

namespace {

// The sum is made in 64 bits and capped at the top only: INT32_MAX and 1 give INT32_MAX.
int32_t saturated_sum(int32_t a, int32_t b) {
    return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX));
}

// A year's row holds its last month's standing and the year's counts; a
// group out of use by then keeps its counts, with nothing held.
void fold_into(MonthFigures& year_row, const MonthFigures& month) {
    // Starting from the later month makes its year, month and standings win; only the three counts
    // are added up. A group with 3 conquests in the row and 1 in the month ends with 4.
    MonthFigures folded = month;
    for (const GroupStanding& before : year_row.groups) {
        auto at = std::lower_bound(
            folded.groups.begin(), folded.groups.end(), before.group,
            [](const GroupStanding& g, GroupRef group) { return g.group < group; });
        if (at == folded.groups.end() || at->group != before.group) {
            if (before.conquests == 0 && before.battles == 0 && before.revolutions == 0) continue;
            GroupStanding gone;
            gone.group = before.group;
            // Inserting at the lower bound keeps the groups ascending for the next search.
            at = folded.groups.insert(at, gone);
        }
        at->conquests = saturated_sum(at->conquests, before.conquests);
        at->battles = saturated_sum(at->battles, before.battles);
        at->revolutions = saturated_sum(at->revolutions, before.revolutions);
    }
    year_row = std::move(folded);
}

void add_one(std::array<int32_t, 256>& counts, GroupRef group) {
    // Saturates: a count never wraps into a negative one. Play names the
    // groups in use only.
    if (group < no_index && counts[group] < INT32_MAX) counts[group] += 1;
}

bool in_rows(const std::vector<MonthFigures>& rows, GroupRef group) {
    for (const MonthFigures& row : rows)
        for (const GroupStanding& g : row.groups)
            if (g.group == group) return true;
    return false;
}

void renumber_rows(std::vector<MonthFigures>& rows, const GroupMap& to) {
    for (MonthFigures& row : rows) {
        bool moved = false;
        for (GroupStanding& g : row.groups) {
            const GroupRef now = to(g.group);
            moved |= now != g.group;
            g.group = now;
        }
        // An untouched row is already in order, so the erasing and sorting are spared.
        if (!moved) continue;
        std::erase_if(row.groups, [](const GroupStanding& g) { return g.group == no_index; });
        // A new number can break the order: groups 1, 2, 5 with 5 renumbered to 2 and 2 to a
        // higher retired reference become 1, higher, 2.
        std::sort(row.groups.begin(), row.groups.end(),
                  [](const GroupStanding& a, const GroupStanding& b) { return a.group < b.group; });
    }
}

}  // namespace

void EventTally::count(const Event& event) {
    switch (event.kind) {
        case EventKind::attack:
            add_one(battles, event.group);
            add_one(battles, event.other_group);
            break;
        case EventKind::resistance_attack:
            add_one(battles, event.group);
            break;
        case EventKind::conquered:
            add_one(conquests, event.other_group);
            break;
        case EventKind::revolution:
            add_one(revolutions, event.group);
            break;
        default:
            break;
    }
}

bool EventTally::empty() const {
    return *this == EventTally();
}

// A slot whose counts are all zero is not named, as nothing would be lost with it; references from
// no_index up are sought among the retired.
bool EventTally::names_group(GroupRef group) const {
    if (group < no_index)
        return conquests[group] != 0 || battles[group] != 0 || revolutions[group] != 0;
    for (const Retired& r : retired)
        if (r.group == group) return true;
    return false;
}

void EventTally::renumber_groups(const GroupRenumbering& to) {
    const GroupRef d = to.deleted, last = to.last;
    if (d >= no_index || last >= no_index) return;
    // Taken before slot d is overwritten below. With d = 2 and last = 5, slot 2 receives the
    // counts of 5 and slot 5 is zeroed; with d = last the slot is just zeroed.
    const Retired gone{to.retired, conquests[d], battles[d], revolutions[d]};
    conquests[d] = d == last ? 0 : conquests[last];
    battles[d] = d == last ? 0 : battles[last];
    revolutions[d] = d == last ? 0 : revolutions[last];
    if (d != last) conquests[last] = battles[last] = revolutions[last] = 0;
    // A retired group's reference is the newest: it goes at the end.
    if (is_retired(gone.group) &&
        (gone.conquests != 0 || gone.battles != 0 || gone.revolutions != 0))
        retired.push_back(gone);
}

bool Statistics::names_group(GroupRef group) const {
    return in_rows(yearly_, group) || in_rows(monthly_, group);
}

void Statistics::renumber_groups(const GroupMap& to) {
    renumber_rows(yearly_, to);
    renumber_rows(monthly_, to);
}

void Statistics::add_month(MonthFigures figures) {
    monthly_.push_back(std::move(figures));
    const size_t kept = max_monthly_rows;
    if (monthly_.size() <= kept) return;
    // With 1200 rows kept, the 1201st month gives a surplus of 1, the oldest month.
    const size_t surplus = monthly_.size() - kept;
    bool new_row = false;
    for (size_t i = 0; i < surplus; ++i) {
        const MonthFigures& month = monthly_[i];
        // Months arrive in order of time, so only the newest yearly row can be of the same year.
        if (!yearly_.empty() && yearly_.back().year == month.year) {
            fold_into(yearly_.back(), month);
        } else {
            yearly_.push_back(month);
            new_row = true;
        }
    }
    monthly_.erase(monthly_.begin(), monthly_.begin() + std::ptrdiff_t(surplus));
    // Once a year: the older rows age by a year.
    if (new_row) fold_older();
}

void Statistics::fold_older() {
    if (yearly_.empty()) return;
    // 64 bits, because the difference of two int32_t years may not fit in 32.
    const int64_t newest = monthly_.empty() ? yearly_.back().year : monthly_.back().year;
    const int64_t oldest = yearly_.front().year;
    // The oldest rows' spacing: the smallest power of ten from a century on
    // that leaves at most kept_oldest_rows of them.
    int64_t far = 100;
    while ((newest - oldest) / far >= kept_oldest_rows) far *= 10;
    // Age 999 keeps a row a year, age 1000 starts the decades and age 10000 the far spacing. If
    // newest is 100000 and oldest 0, far grows from 100 to 1000, as 100000 / 100 is not below 900.
    const auto spacing = [&](int64_t year) -> int64_t {
        const int64_t age = newest - year;
        return age < kept_yearly_years ? 1 : age < kept_decade_years ? 10 : far;
    };
    // Years below 0 count down: floor, not truncation.
    const auto span_of = [](int64_t year, int64_t s) {
        // With s = 10, years -10 to -1 give -1 and 0 to 9 give 0; truncation would join -9 to 9 in
        // one span.
        return year >= 0 ? year / s : -((-year + s - 1) / s);
    };
    // Compacts in place: rows before out are finished, and each later row either folds into the
    // last of them or moves up to out.
    size_t out = 0;
    for (size_t i = 0; i < yearly_.size(); ++i) {
        if (out > 0) {
            // The newer row's age sets the spacing, so a row still kept yearly is never drawn into
            // an older decade.
            const int64_t s = spacing(yearly_[i].year);
            if (span_of(yearly_[out - 1].year, s) == span_of(yearly_[i].year, s)) {
                fold_into(yearly_[out - 1], yearly_[i]);
                continue;
            }
        }
        // The test avoids moving a row onto itself, which could lose its groups.
        if (out != i) yearly_[out] = std::move(yearly_[i]);
        ++out;
    }
    yearly_.resize(out);
}

}  // namespace kestrova
