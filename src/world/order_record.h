#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
// The digest function a record begun in this build uses (world_state.h).
constexpr uint8_t new_record_digest_kind = 1;

// The world at its game's start, archived: right after a new game's warp,
// or at the load of a save that had no record (then without its log and
// statistics, which the save holds already). Replays begin from it. Never
// changed once made, so saves, snapshots and replays share one copy.
struct GameStartArchive {
    // A game message (game_archive.h), flattened and packed by pack_start
    // (record_archive.h).
    std::vector<uint8_t> packed;
    // The digest of the world it holds, taken as it was archived.
    uint64_t digest = 0;
    int32_t day_count = 0;
};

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
    // The orders' texts (the editor's names) together: with the capacity, a
    // bound on what a record saves (record_archive.h).
    static constexpr size_t max_text_bytes = size_t(16) << 20;

    // Keeps the order, unless recording is off. Once the record is full
    // nothing more is kept and `overflowed` tells that it is not whole:
    // a replay must not take it for the game's orders.
    void add(int32_t day_count, const Order& order, Refusal refusal);
    // Keeps the state's digest at the end of that day, unless recording is
    // off. Bounded like the orders: past the capacity nothing is kept and
    // `overflowed` tells so.
    void add_digest(int32_t day_count, uint64_t digest);
    // Empties the record for a new game, its start too, and gives it the
    // new records' digest kind; the switch stays as it is.
    void clear();
    // Takes a saved record's orders and digests as its own (a load, a
    // replay); they must hold to the capacity and the texts' bound.
    void restore(std::vector<RecordedOrder> entries, std::vector<DayDigest> digests,
                 bool overflowed);

    const std::vector<RecordedOrder>& entries() const { return entries_; }
    const std::vector<DayDigest>& digests() const { return digests_; }
    bool overflowed() const { return overflowed_; }

    bool recording = true;
    // Where the record began; none when no start was taken (a world built
    // by hand) or it was too large to keep.
    std::shared_ptr<const GameStartArchive> start;
    // The function its digests (and its start's) are taken with
    // (world_state.h's kinds): a loaded record keeps its own, a new one
    // takes new_record_digest_kind.
    uint8_t digest_kind = new_record_digest_kind;
    // The build whose save the record came from ("0.1 (commit 8abb7e0...)"),
    // or this one's for a record begun here.
    std::string version;

private:
    std::vector<RecordedOrder> entries_;
    std::vector<DayDigest> digests_;
    bool overflowed_ = false;
    size_t text_bytes_ = 0;
};

}  // namespace kestrova
