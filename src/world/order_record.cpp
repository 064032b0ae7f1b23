/*
 * Keeps a world's orders and day digests in memory as two bounded lists. Both adders drop what no
 * longer fits and set overflowed_, which stays set until clear() or restore() replaces it.
 */
#include "world/order_record.h"

#include "world/order_codec.h"

namespace kestrova {

void OrderRecord::add(int32_t day_count, const Order& order, Refusal refusal) {
    if (!recording) return;
    const size_t text = order_text_bytes(order.command);
    // The subtraction cannot wrap: this test keeps text_bytes_ within max_text_bytes, and
    // restore() asks the same of its caller.
    if (entries_.size() >= capacity || text > max_text_bytes - text_bytes_) {
        overflowed_ = true;
        return;
    }
    text_bytes_ += text;
    entries_.push_back({day_count, order, refusal});
}

void OrderRecord::add_digest(int32_t day_count, uint64_t digest) {
    if (!recording) return;
    if (digests_.size() >= capacity) {
        overflowed_ = true;
        return;
    }
    digests_.push_back({day_count, digest});
}

void OrderRecord::clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    digests_.clear();
    digests_.shrink_to_fit();
    overflowed_ = false;
    text_bytes_ = 0;
    start.reset();
    version.clear();
    digest_kind = new_record_digest_kind;
}

void OrderRecord::restore(std::vector<RecordedOrder> entries, std::vector<DayDigest> digests,
                          bool overflowed) {
    entries_ = std::move(entries);
    digests_ = std::move(digests);
    overflowed_ = overflowed;
    text_bytes_ = 0;
    // Recounted from the entries, so that add() goes on with the right room for texts.
    for (const RecordedOrder& e : entries_) text_bytes_ += order_text_bytes(e.order.command);
}

}  // namespace kestrova
