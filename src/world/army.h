#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kestrova {

// An army of the seven kinds, as one value: what a player or the computer
// sends, buys or retreats. Infantry is counted in 64 bits because orders may
// ask for more than a country's 32-bit figure holds; the purchase and the
// movements bound it by their own rules.
struct Army {
    int64_t infantry = 0;
    int32_t tank = 0;
    int32_t marine = 0;
    int32_t airforce = 0;
    int32_t missile = 0;
    int32_t nuke = 0;
    int32_t dca = 0;

    bool operator==(const Army&) const = default;
};

// The kinds in the order of Army's fields and of the buy dialog's lines.
enum class Unit : size_t { infantry, tank, marine, airforce, missile, nuke, dca };
inline constexpr size_t unit_kinds = 7;

// What one unit of a kind costs in millions, how many people it takes from
// the population, and what it weighs in the battle's power sums (the power
// figure counts it per thousand). Nukes weigh nothing there: they strike
// the civilians instead.
struct UnitFigures {
    double price;
    uint64_t crew;
    int64_t weight;
};

inline constexpr std::array<UnitFigures, unit_kinds> unit_figures = {{
    {0.01, 1, 1},       // infantry
    {6.0, 3, 40},       // tank
    {100.0, 200, 350},  // marine
    {15.0, 5, 120},     // airforce
    {50.0, 10, 250},    // missile
    {50.0, 25, 0},      // nuke
    {5.0, 7, 250},      // dca
}};

constexpr const UnitFigures& figures(Unit kind) {
    return unit_figures[size_t(kind)];
}

// What a purchase of the army costs in millions, as the purchase itself
// prices it: each kind at its price in double precision, summed in the
// table's order. A negative amount buys nothing and costs nothing.
inline double purchase_cost(const Army& a) {
    const auto line = [](Unit kind, double n) { return figures(kind).price * std::max(n, 0.0); };
    return line(Unit::infantry, double(a.infantry)) + line(Unit::tank, a.tank) +
           line(Unit::marine, a.marine) + line(Unit::airforce, a.airforce) +
           line(Unit::missile, a.missile) + line(Unit::nuke, a.nuke) + line(Unit::dca, a.dca);
}

// The purchase goes through when the treasury covers the cost; a treasury
// in debt has nothing to spend.
inline bool can_pay(int32_t money, double cost) {
    return money >= 0 && double(money) >= cost;
}

// What the treasury loses for a cost it covers: the cost in single
// precision, truncated. Near the largest treasury it rounds up to 2^31, one
// past int32_t, so it is counted in 64 bits.
inline int64_t purchase_charge(double cost) {
    return int64_t(std::clamp(float(cost), 0.0f, 1.0e18f));
}

// The buy dialog's stricter test: BUY only while the treasury exceeds both
// the cost and what it would be charged, so that every order the dialog
// lets through is one the purchase takes.
inline bool treasury_exceeds(int32_t money, double cost) {
    return money >= 0 && double(money) > cost && int64_t(money) > purchase_charge(cost);
}

// An army figure from a wider reckoning, saturated to the 32-bit field.
inline int32_t to_int32(double v) {
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}
inline int32_t to_int32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace kestrova
