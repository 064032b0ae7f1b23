/*
 * Turns a record or a game's start into one compressed byte string and back. pack_record and
 * pack_start check their bounds, then share pack(), which puts the length and any header bytes
 * before the frame; unpack() reads them back and uncompresses. unpack_record then walks the plain
 * bytes with a single position, `at`, so its reads must follow the order in which pack_record
 * wrote. A failure returns nothing and leaves its reason in `error`.
 */
#include "world/record_archive.h"

#include "world/world_state.h"

namespace kestrova {

namespace {

// Writes LEB128: seven bits a byte, lowest first, the top bit set on all but the last. 300 becomes
// 0xAC 0x02, and 0 takes one byte.
void put_unsigned(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// Reads a LEB128 number of at most 32 bits in its shortest form.
bool get_unsigned(std::span<const uint8_t> bytes, size_t& at, uint32_t& out) {
    uint64_t value = 0;
    // Five bytes carry 35 bits, enough for 32; a fifth byte that still announces another ends the
    // loop in failure.
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= bytes.size()) return false;
        const uint8_t b = bytes[at++];
        value |= uint64_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            // A last byte of 0 after others adds nothing, so 0x80 0x00 is refused as a longer form
            // of 0. The 64-bit value keeps the bits above 32 that a fifth byte can bring, so that
            // they are refused and not cut off.
            if ((b == 0 && shift > 0) || value > UINT32_MAX) return false;
            out = uint32_t(value);
            return true;
        }
    }
    return false;
}

// The 4-byte length, the header's other bytes and the frame.
std::optional<Message::Bytes> pack(const std::vector<uint8_t>& plain, std::string& error,
                                   std::span<const uint8_t> header = {}) {
    // The second argument leaves room in front of the frame for the length and the header, filled
    // in below.
    auto out = compress_fast(plain, 4 + header.size());
    if (!out) {
        error = "it could not be compressed";
        return std::nullopt;
    }
    const auto raw = uint32_t(plain.size());
    for (size_t i = 0; i < 4; ++i) (*out)[i] = uint8_t(raw >> (8 * i));
    for (size_t i = 0; i < header.size(); ++i) (*out)[4 + i] = header[i];
    return out;
}

// header_bytes: those after the length, before the frame.
std::optional<std::vector<uint8_t>> unpack(std::span<const uint8_t> bytes, size_t bound,
                                           std::string& error, size_t header_bytes = 0) {
    if (bytes.size() < 4 + header_bytes) {
        error = "it holds " + std::to_string(bytes.size()) + " bytes, too few for its header";
        return std::nullopt;
    }
    uint32_t raw = 0;
    for (size_t i = 0; i < 4; ++i) raw |= uint32_t(bytes[i]) << (8 * i);
    // The length comes from the bytes themselves, so it is held to the bound before a buffer of
    // that size is made.
    if (raw > bound) {
        error =
            "it would take " + std::to_string(raw) + " bytes, more than " + std::to_string(bound);
        return std::nullopt;
    }
    std::vector<uint8_t> plain(raw);
    // The frame must give exactly `raw` bytes and end where the input ends; anything else is a
    // fault.
    const Uncompressed read = uncompress_exact(bytes.subspan(4 + header_bytes), raw, plain.data());
    switch (read.fault) {
        case Uncompressed::Fault::none:
            return plain;
        case Uncompressed::Fault::trailing:
            error = std::to_string(read.trailing_bytes) + " bytes follow its compressed bytes";
            break;
        case Uncompressed::Fault::longer:
        case Uncompressed::Fault::shorter:
            error = "its compressed bytes do not hold the " + std::to_string(raw) +
                    " bytes its length gives";
            break;
        case Uncompressed::Fault::damaged:
            error = "its compressed bytes are damaged";
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Message::Bytes> pack_record(const std::vector<RecordedOrder>& orders,
                                          const std::vector<DayDigest>& digests, bool overflowed,
                                          std::string& error, uint8_t digest_kind) {
    if (!known_digest_kind(digest_kind)) {
        error = "the record's digests are of kind " + std::to_string(digest_kind) +
                ", which this game does not know";
        return std::nullopt;
    }
    std::vector<uint8_t> plain;
    put_unsigned(plain, orders.size());
    for (const RecordedOrder& order : orders) encode_order(order, plain);
    put_unsigned(plain, digests.size());
    int64_t previous = 0;
    for (const DayDigest& d : digests) {
        // Digests of days 30, 60 and 90 are written as 30, 30, 30. The days must rise: a step back
        // would wrap to a huge number, which get_unsigned refuses at the load.
        put_unsigned(plain, uint64_t(int64_t(d.day_count) - previous));
        previous = d.day_count;
        for (int k = 0; k < 8; ++k) plain.push_back(uint8_t(d.digest >> (8 * k)));
    }
    plain.push_back(overflowed ? 1 : 0);
    // The same size and counts that unpack_record refuses, so that a record too large fails at the
    // save and not at the load.
    if (plain.size() > max_record_bytes || orders.size() > OrderRecord::capacity ||
        digests.size() > OrderRecord::capacity) {
        error = "the record is too large to save (" + std::to_string(plain.size()) + " bytes)";
        return std::nullopt;
    }
    const uint8_t header[] = {digest_kind};
    auto packed = pack(plain, error, header);
    if (!packed) error = "the record: " + error;
    return packed;
}

std::optional<SavedRecord> unpack_record(std::span<const uint8_t> bytes, int32_t first_day,
                                         int32_t last_day, std::string& error, bool with_kind) {
    SavedRecord record;
    if (with_kind) {
        // Checked before anything is uncompressed: no other function may
        // vouch for these digests.
        if (bytes.size() < 5) {
            error = "it holds " + std::to_string(bytes.size()) + " bytes, too few for its header";
            return std::nullopt;
        }
        record.digest_kind = bytes[4];
        if (!known_digest_kind(record.digest_kind)) {
            error = "its digests are of kind " + std::to_string(record.digest_kind) +
                    ", which this game does not know (a newer game's?)";
            return std::nullopt;
        }
    }
    // `in` below only views these bytes, so `plain` must outlive the whole parse.
    const auto plain = unpack(bytes, max_record_bytes, error, with_kind ? 1 : 0);
    if (!plain) return std::nullopt;
    const std::span<const uint8_t> in(*plain);
    size_t at = 0;
    const auto failed = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    uint32_t count = 0;
    if (!get_unsigned(in, at, count)) return failed("its count of orders is unreadable");
    if (count > OrderRecord::capacity)
        return failed("it holds " + std::to_string(count) + " orders, more than " +
                      std::to_string(OrderRecord::capacity));
    // Each order takes at least four bytes: no count allocates beyond the bytes.
    if (count > (in.size() - at) / 4)
        return failed("its " + std::to_string(count) + " orders do not fit in its bytes");
    record.orders.reserve(count);
    size_t text_bytes = 0;
    int32_t previous_day = first_day;
    for (uint32_t k = 0; k < count; ++k) {
        std::string why;
        auto order = decode_order_at(in, at, why);
        const std::string which = "order " + std::to_string(k + 1);
        if (!order) return failed(which + ": " + why);
        // previous_day begins as first_day, so one test keeps orders from before the start and
        // from going back in time. Several orders may share a day.
        if (order->day_count < previous_day || order->day_count > last_day)
            return failed(which + " is of day " + std::to_string(order->day_count) +
                          ", not within " + std::to_string(previous_day) + ".." +
                          std::to_string(last_day));
        previous_day = order->day_count;
        text_bytes += order_text_bytes(order->order.command);
        // Summed as they are read, since OrderRecord::restore() relies on its caller for this
        // bound.
        if (text_bytes > OrderRecord::max_text_bytes)
            return failed("its orders' texts take more than " +
                          std::to_string(OrderRecord::max_text_bytes) + " bytes");
        record.orders.push_back(std::move(*order));
    }
    if (!get_unsigned(in, at, count)) return failed("its count of digests is unreadable");
    // A digest takes at least nine bytes: one for its gap and eight for its value.
    if (count > OrderRecord::capacity || count > (in.size() - at) / 9)
        return failed("its " + std::to_string(count) + " digests do not fit in its bytes");
    record.digests.reserve(count);
    int64_t day = 0;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t gap = 0;
        const std::string which = "digest " + std::to_string(k + 1);
        if (!get_unsigned(in, at, gap) || in.size() - at < 8)
            return failed(which + " is unreadable");
        // The first gap counts from day 0, not from first_day: with first_day 100, gaps 120 and 30
        // give days 120 and 150. The sum is 64 bits wide, so a gap near 2^32 cannot wrap past the
        // test below, after which the day fits int32_t.
        day += gap;
        // Each digest is of a later day than the one before, and of a day
        // played after the start.
        if ((k > 0 && gap == 0) || day <= first_day || day > last_day)
            return failed(which + " is of day " + std::to_string(day) + ", not after " +
                          (k > 0 ? "the one before" : std::to_string(first_day)) + " and by " +
                          std::to_string(last_day));
        uint64_t digest = 0;
        for (int b = 0; b < 8; ++b) digest |= uint64_t(in[at++]) << (8 * b);
        record.digests.push_back({int32_t(day), digest});
    }
    if (at >= in.size() || in[at] > 1) return failed("its overflow mark is not 0 or 1");
    record.overflowed = in[at++] == 1;
    // The mark must be the last byte, so each byte of the record is accounted for.
    if (at != in.size())
        return failed(std::to_string(in.size() - at) + " bytes follow its overflow mark");
    return record;
}

std::optional<Message::Bytes> pack_start(const Message::Bytes& flattened, std::string& error) {
    // The bound unpack_start applies, so a start kept here is not refused for its size later.
    if (flattened.size() > max_start_bytes) {
        error = "the game's start is too large to keep (" + std::to_string(flattened.size()) +
                " bytes; at most " + std::to_string(max_start_bytes) + ")";
        return std::nullopt;
    }
    auto packed = pack(flattened, error);
    if (!packed) error = "the game's start: " + error;
    return packed;
}

std::optional<Message::Bytes> unpack_start(std::span<const uint8_t> packed, std::string& error) {
    // No header bytes here: the frame follows the length at once, as pack_start wrote it.
    return unpack(packed, max_start_bytes, error);
}

}  // namespace kestrova
