#pragma once

// A saved game's record and start, packed.
//
// The record (orders, digests, whether it overflowed) packs into one byte
// string: its length before packing as 4 bytes (least significant first),
// the kind of its digests' function (one byte, world_state.h's kinds;
// absent before archive version 5, whose records are all of kind 1), then a
// Zstandard frame of
//   LEB128 count of orders, then each order (order_codec.h)
//   LEB128 count of digests, then each digest: LEB128 days since the one
//     before (since day 0 for the first), its 8 bytes, least significant first
//   one byte: 1 when the record overflowed, else 0
//
// The start packs as its flattened game message, the same way: 4 bytes of
// length, then a Zstandard frame of the message.
//
// Unpacking reads untrusted bytes: every count, length and day is checked
// before anything is allocated for it, each order decoded and checked, and
// the days bounded by the game's: orders not before the start's day,
// nothing after the saved day, digests' days rising.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/compressed_bytes.h"
#include "world/message.h"
#include "world/order_codec.h"
#include "world/order_record.h"

namespace kestrova {

// The largest record the load takes, so the largest a game keeps
// (OrderRecord's bounds): every order at its widest and all the texts, each
// digest at its widest.
constexpr size_t max_packed_digest_bytes = 5 + 8;
// (The header's kind byte is beside the frame, outside this bound.)
constexpr size_t max_record_bytes =
    2 * 5 + 1 + OrderRecord::capacity * max_order_bytes_besides_texts +
    OrderRecord::max_text_bytes + OrderRecord::capacity * max_packed_digest_bytes;
// The largest start, flattened: every record of the game (256 countries,
// groups and politics, a few kilobytes each), with no log beyond the
// start's opening line and no statistics.
constexpr size_t max_start_bytes = size_t(8) << 20;

// A record's orders and digests as a save holds them.
struct SavedRecord {
    std::vector<RecordedOrder> orders;
    std::vector<DayDigest> digests;
    bool overflowed = false;
    uint8_t digest_kind = 1;
};

// Nothing, with the reason in error, when the record is beyond its bounds
// (it cannot be) or the compressor fails.
std::optional<Message::Bytes> pack_record(const std::vector<RecordedOrder>& orders,
                                          const std::vector<DayDigest>& digests, bool overflowed,
                                          std::string& error,
                                          uint8_t digest_kind = new_record_digest_kind);
// first_day and last_day bound every order's and digest's day (the start's
// and the saved game's). with_kind: the header names the digests' kind, as
// since archive version 5; a kind this build does not know is refused.
std::optional<SavedRecord> unpack_record(std::span<const uint8_t> bytes, int32_t first_day,
                                         int32_t last_day, std::string& error,
                                         bool with_kind = true);

// The flattened game message packed; nothing when it is larger than
// max_start_bytes or the compressor fails.
std::optional<Message::Bytes> pack_start(const Message::Bytes& flattened, std::string& error);
// The flattened message back, bounded by max_start_bytes.
std::optional<Message::Bytes> unpack_start(std::span<const uint8_t> packed, std::string& error);

}  // namespace kestrova
