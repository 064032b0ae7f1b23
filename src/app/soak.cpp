/*
 * Looks for broken state in a running game and returns the first fault as text, empty when there
 * is none. The world check goes from the ranges in use to the groups and then the countries,
 * because each stage relies on the one before. The log check keeps state between calls:
 * entry_written collects the day's texts and check_recorded uses them up, so it has to run after
 * every day. The world check changes nothing and can be called at any time.
 */
#include "app/soak.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <type_traits>

#include "world/chronicle.h"
#include "world/record_fields.h"
#include "world/world.h"

namespace kestrova {

namespace {
// No country grows anywhere near this; a figure above it came from an
// unsigned subtraction that went below zero.
constexpr uint64_t kWrappedPopulation = uint64_t(1) << 62;

// Builds a message piece by piece. The constructor writes the country's id and name first, so each
// message built with it says where the fault is.
class Fault {
public:
    Fault(const Country& c) { out_ << "country " << int(c.id) << " (" << c.name << "): "; }
    template <class T>
    Fault& operator<<(const T& v) {
        // Returning the object lets a whole message be chained in one expression that ends in
        // str().
        out_ << v;
        return *this;
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

}  // namespace

// A reversed range is reported at once, because the loops below would run zero times over it and
// find nothing wrong.
std::string SoakChecker::check_world() const {
    const day& today = world_.today;
    if (today.first_country > today.last_country || today.first_group > today.last_group ||
        today.first_politic > today.last_politic)
        return "the in-use ranges are empty";
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world_.groups[size_t(g)].get();
        if (!group) return "group " + std::to_string(g) + " of the in-use range is missing";
        // The range is tested before the politic is used as an index, so a wild value is reported
        // without reading the table.
        if (group->politic < today.first_politic || group->politic > today.last_politic ||
            !world_.politics[group->politic])
            return "group " + std::to_string(g) + " has politic " +
                   std::to_string(int(group->politic)) + ", outside the politics in use";
    }
    // Targets and attackers must be countries of the table, found without
    // following the pointers.
    std::vector<const Country*> table;
    // Missing countries are skipped here and reported by check_country when the second loop
    // reaches them.
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = world_.countries[size_t(i)].get()) table.push_back(c);
    // Sorted once, so that check_country can look up each pointer by binary search.
    std::sort(table.begin(), table.end(), std::less<>());
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (std::string fault = check_country(i, table); !fault.empty()) return fault;
    return {};
}

// Expects table in sorted order and an index inside the range in use. The checks run from the slot
// itself to the listed fields and then to figures that need a test of their own.
std::string SoakChecker::check_country(int index, const std::vector<const Country*>& table) const {
    const day& today = world_.today;
    const Country* country = world_.countries[size_t(index)].get();
    if (!country) return "country " + std::to_string(index) + " of the in-use range is missing";
    const Country& c = *country;
    const auto fault = [&c]() { return Fault(c); };
    if (c.id != index)
        return (fault() << "stored at " << index << " but its id is " << int(c.id)).str();

    // The range test comes first, so the group table is read only at an index in use.
    const auto group_in_use = [&](uint8_t g) {
        return g >= today.first_group && g <= today.last_group && world_.groups[g] != nullptr;
    };
    // A null pointer counts as good: it is a slot that points to no country.
    const auto in_table = [&](const Country* other) {
        return !other || std::binary_search(table.begin(), table.end(), other);
    };
    // The fields the soak watches, with the loader's bounds.
    std::string found;
    // The callback runs for each listed field, and the member's type picks the branch at compile
    // time. It cannot stop the iteration, so once found is set the remaining fields return at
    // once, which keeps the first fault.
    record::each(record::country_fields, [&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        if (!f.soak || !found.empty()) return;
        const M& v = c.*f.member;
        if constexpr (std::is_same_v<M, record::Links>) {
            for (size_t k = 0; k < v.size() && found.empty(); ++k)
                if (!in_table(v[k]))
                    found =
                        (fault() << f.name << "[" << k << "] is not a country of the table").str();
        } else if constexpr (std::is_same_v<M, record::Sent>) {
            // The break leaves only the inner loop; the outer one ends because found is no longer
            // empty.
            for (size_t k = 0; k < v.size() && found.empty(); ++k)
                for (const int32_t sent : v[k])
                    if (!record::within(f, sent)) {
                        found = (fault() << "slot " << k << " sends " << sent << " troops").str();
                        break;
                    }
        } else if constexpr (record::is_array_v<M>) {
            // The unary plus turns a small integer type into int, so it prints as a number and not
            // as a character.
            for (size_t k = 0; k < v.size() && found.empty(); ++k)
                if (!record::within(f, v[k]))
                    found = (fault() << f.name << "[" << k << "] is " << +v[k]).str();
        } else if constexpr (std::is_floating_point_v<M>) {
            // An open upper bound is printed as infinity instead of the marker value.
            if (!record::within(f, v))
                found = (fault() << f.name << " " << v << " is outside " << f.low << ".."
                                 << (f.high == record::no_limit ? HUGE_VAL : f.high))
                            .str();
        } else if constexpr (std::is_integral_v<M>) {
            if (f.rule == record::Rule::group) {
                if (!group_in_use(uint8_t(v)))
                    found = (fault() << f.name << " " << +v << " is not a group in use").str();
            } else if (f.rule == record::Rule::nonzero) {
                if (v == 0)
                    found = (fault() << f.name << " is 0, which the treasury never stores").str();
            } else if (!record::within(f, v)) {
                // A counter or an army only ever falls below zero.
                if (f.low == 0 && f.high == double(std::numeric_limits<M>::max()))
                    found = (fault() << f.name << " is negative: " << +v).str();
                else
                    found = (fault() << f.name << " is " << +v).str();
            }
        }
    });
    if (!found.empty()) return found;

    // The computer player's search reads the day's mirror of the infantry:
    // every write during the day must have reached it.
    if (today.owner_index.refreshed_for(today) &&
        today.owner_index.infantry()[size_t(index)] != c.infantry)
        return (fault() << "infantry " << c.infantry << " but its mirror holds "
                        << today.owner_index.infantry()[size_t(index)])
            .str();
    // In 64-bit unsigned arithmetic 5 - 8 gives 18446744073709551613, which is far above the
    // limit.
    if (c.population >= kWrappedPopulation)
        return (fault() << "population " << c.population << " has wrapped below zero").str();
    return {};
}

// Starts from the log's present count, so whatever was recorded before the checker existed is not
// compared.
SoakChecker::SoakChecker(World& world)
    : world_(world), seen_recorded_(world.today.chronicle.recorded()) {}

// The text is copied, since the view need not outlive the call. written_ is emptied at each check,
// while entries_ counts on for the checker's whole life.
void SoakChecker::entry_written(std::string_view entry) {
    written_.emplace_back(entry);
    entries_ += 1;
}

std::string SoakChecker::check_recorded(const Chronicle& chronicle) {
    const uint64_t fresh = chronicle.recorded() - seen_recorded_;
    seen_recorded_ = chronicle.recorded();
    // Taken over before any return, so the next check starts with an empty list even after a
    // fault. The clear() is needed because a moved-from vector has no promised content.
    std::vector<std::string> written = std::move(written_);
    written_.clear();
    // This also protects the loop's start below, where the unsigned subtraction would wrap.
    if (fresh > chronicle.size())
        return "the game's log lost entries recorded since it was last read";
    size_t k = 0;
    // The new entries are the last ones: with 100 held and 3 fresh, i runs from 97 to 99.
    for (size_t i = chronicle.size() - size_t(fresh); i < chronicle.size(); ++i) {
        const std::string_view text = chronicle.text(i);
        if (text.empty()) continue;  // an event the rules write no text for
        // The end of the list is tested first, so written[k] is never read past it.
        if (k == written.size() || text != written[k])
            return "the game's log holds \"" + std::string(text) + "\" where " +
                   (k == written.size() ? std::string("nothing") : "\"" + written[k] + "\"") +
                   " was written";
        ++k;
    }
    // Every fresh text has found its match by now, so anything left over was announced but not
    // recorded.
    if (k != written.size())
        return "the history entry \"" + written[k] + "\" never reached the game's log";
    return {};
}

}  // namespace kestrova
