#include "world/order_record.h"

namespace kestrova {

void OrderRecord::add(int32_t day_count, const Order& order, Refusal refusal) {
    if (!recording) return;
    if (entries_.size() >= capacity) {
        overflowed_ = true;
        return;
    }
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
}

}  // namespace kestrova
