#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/army.h"
#include "world/event.h"

namespace kestrova {

// One group's figures at the end of a month (or, in the yearly part, at the
// end of a year, with that year's counts summed).
struct GroupStanding {
    GroupRef group = 0;       // the group's slot, or the retired group
    int32_t countries = 0;    // countries held
    uint64_t population = 0;  // their people
    float power_share = 0;    // the group's share of the world's power, in percent
    Army army;                // every kind summed over its countries
    int64_t money = 0;        // their treasuries, in millions
    int64_t gnp = 0;          // their national products
    double mean_tech = 0;     // the mean of their technology levels
    int32_t conquests = 0;    // countries the group took this month
    int32_t battles = 0;      // battles its countries fought this month
    int32_t revolutions = 0;  // revolutions in its countries this month

    bool operator==(const GroupStanding&) const = default;
};

// The figures of every group in use at the end of one month.
struct MonthFigures {
    int32_t year = 0;
    int8_t month = 1;  // 1 to 12; in the yearly part, the last month recorded that year
    std::vector<GroupStanding> groups;

    bool operator==(const MonthFigures&) const = default;
};

// The month's conquests, battles and revolutions so far, by group, counted
// from the events as they are recorded. A battle is an attack begun: each
// wave that reaches a country of another group counts one for the
// attacker's group and one for the defender's, and a rising of the
// resistance one for the group holding the country. A conquest counts for
// the conqueror's group (the event's other_group), a revolution for the
// country's group as its event names it (group).
struct EventTally {
    std::array<int32_t, 256> conquests{};
    std::array<int32_t, 256> battles{};
    std::array<int32_t, 256> revolutions{};
    // The month's counts of the groups the editor deleted during it, by
    // reference ascending.
    struct Retired {
        GroupRef group = no_index;
        int32_t conquests = 0, battles = 0, revolutions = 0;
        bool operator==(const Retired&) const = default;
    };
    std::vector<Retired> retired;

    void count(const Event& event);
    bool empty() const;
    void clear() { *this = EventTally(); }
    bool names_group(GroupRef group) const;
    // The deleted group's counts go to its retired group, the last group's
    // to the slot it moved into.
    void renumber_groups(const GroupRenumbering& to);

    bool operator==(const EventTally&) const = default;
};

// The game's statistics: monthly for the newest kept_monthly_years years;
// before that one row a year (the older part, yearly()) up to
// kept_yearly_years back from the newest row, one a decade up to
// kept_decade_years back, and further back rows spaced by a power of ten
// chosen so that no more than kept_oldest_rows are left. However long the
// game, the statistics stay within max_rows rows and so can be saved.
class Statistics {
public:
    static constexpr int32_t kept_monthly_years = 100;
    static constexpr int32_t kept_yearly_years = 1000;
    static constexpr int32_t kept_decade_years = 10000;
    static constexpr int32_t kept_oldest_rows = 900;
    static constexpr size_t max_monthly_rows = size_t(kept_monthly_years) * 12;
    // A row for each year back to kept_yearly_years (when the monthly part
    // holds fewer years than it may), one per decade after that and the
    // oldest ones, each with a row more where a decade or a spacing is cut.
    static constexpr size_t max_older_rows = size_t(kept_yearly_years) +
                                             size_t(kept_decade_years - kept_yearly_years) / 10 +
                                             1 + size_t(kept_oldest_rows) + 1;
    static constexpr size_t max_rows = max_monthly_rows + max_older_rows;

    const std::vector<MonthFigures>& yearly() const { return yearly_; }
    const std::vector<MonthFigures>& monthly() const { return monthly_; }

    // Adds one month's figures (the newest); months older than the monthly
    // span fold into their year's row.
    void add_month(MonthFigures figures);
    void clear() {
        yearly_.clear();
        monthly_.clear();
    }
    // Puts back what a saved game kept (checked by its reader), the older
    // rows folded as the game folds them (a game saved before they were
    // folded further kept one row a year).
    void restore(std::vector<MonthFigures> yearly, std::vector<MonthFigures> monthly) {
        yearly_ = std::move(yearly);
        monthly_ = std::move(monthly);
        fold_older();
    }
    bool empty() const { return yearly_.empty() && monthly_.empty(); }

    // Whether a row names the group.
    bool names_group(GroupRef group) const;
    // Every row names its groups anew, after the editor's deletion; a
    // deleted group that could not be kept leaves its rows.
    void renumber_groups(const GroupMap& to);

    bool operator==(const Statistics&) const = default;

protected:
    // Folds the older rows by their age, as the class comment tells.
    void fold_older();

    std::vector<MonthFigures> yearly_;
    std::vector<MonthFigures> monthly_;
};

}  // namespace kestrova
