#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/order.h"

namespace kestrova {

// One order as execute() met it: the game day it took effect on (the
// calendar's day_count), who gave it and what, and whether it was refused.
struct RecordedOrder {
    int32_t day_count = 0;
    Order order;
    Refusal refusal = Refusal::none;

    bool refused() const { return refusal != Refusal::none; }
    bool operator==(const RecordedOrder&) const = default;
};

// The digest of the whole state (world_state.h) at the end of a day: a
// replay that reaches that day must find the same.
struct DayDigest {
    int32_t day_count = 0;
    uint64_t digest = 0;
    bool operator==(const DayDigest&) const = default;
};
// A digest is kept every this many game days.
constexpr int32_t record_digest_days = 30;

// The orders given on a world, oldest first. It belongs to its world, so
// games side by side each keep their own; a copy of a world (a forecast)
// clears `recording` and records nothing.
class OrderRecord {
public:
    // Far above a long game's orders (a player giving 50 a month gives
    // 60 000 in a century) yet a bound on the memory a runaway script can
    // take: an entry is 144 bytes here (the editor's forms add their texts),
    // so a full record takes under 40 MB.
    static constexpr size_t capacity = size_t(1) << 18;

    // Keeps the order, unless recording is off. Once the record is full
    // nothing more is kept and `overflowed` tells that it is not whole:
    // a replay must not take it for the game's orders.
    void add(int32_t day_count, const Order& order, Refusal refusal);
    // Keeps the state's digest at the end of that day, unless recording is
    // off. Bounded like the orders: past the capacity nothing is kept and
    // `overflowed` tells so.
    void add_digest(int32_t day_count, uint64_t digest);
    // Empties the record for a new game; the switch stays as it is.
    void clear();

    const std::vector<RecordedOrder>& entries() const { return entries_; }
    const std::vector<DayDigest>& digests() const { return digests_; }
    bool overflowed() const { return overflowed_; }

    bool recording = true;

private:
    std::vector<RecordedOrder> entries_;
    std::vector<DayDigest> digests_;
    bool overflowed_ = false;
};

}  // namespace kestrova
