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

// What an order of n units of a kind costs, as the buy dialog shows it line
// by line: whole millions but for infantry's 0.01, reckoned in single
// precision as the purchase takes it. n is within 0 and its field's maximum.
inline int64_t purchase_line_cost(Unit kind, int64_t n) {
    if (kind != Unit::infantry) return n * int64_t(figures(kind).price);  // <= 100 x (2^31 - 1)
    const float cost = float(n) * float(figures(Unit::infantry).price);
    return int64_t(std::clamp(cost, 0.0f, 1.0e18f));
}

// The lines' sum, saturated rather than wrapped.
inline int64_t purchase_total_add(int64_t total, int64_t line) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    return line > most - total ? most : total + line;
}

// BUY may be pressed only while the treasury exceeds the total; a treasury
// in debt buys nothing.
inline bool purchase_allowed(int32_t money, int64_t total) {
    return int64_t(money) > total;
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
