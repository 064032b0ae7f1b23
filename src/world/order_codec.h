#pragma once

// The binary form of one recorded order: what a saved game's record holds,
// and what a network message will carry. Compact (small numbers take a
// byte) and read as untrusted input.
//
// An order is, in this order:
//   day_count  the game day it took effect on, int32, zigzag LEB128
//   giver      one byte, Giver::who as it is (0 names nobody)
//   refusal    one byte, the Refusal's value (0 none)
//   tag        one byte, the command's alternative: its index in Command
//   fields     the alternative's fields in their declared order
// Fields:
//   uint8_t           one byte
//   bool              one byte, 0 or 1
//   int16/32/64_t     zigzag LEB128, the value within its type
//   uint64_t          LEB128
//   float, double     their IEEE bits, 4 or 8 bytes, least significant first
//   std::string       LEB128 length (at most max_order_text_bytes), the bytes
//   Colour            four bytes: red, green, blue, alpha
//   Army              infantry (int64), then tank, marine, airforce, missile,
//                     nuke, dca (int32), each as an integer above
//   std::optional<T>  one byte, 0 absent or 1 present, then T when present
// LEB128 is little-endian groups of 7 bits, the high bit set on every byte
// but the last; the shortest form only (no trailing zero groups).
//
// The tags are Command's alternatives' indices, so a new alternative goes
// at the end of Command, never between, or older records read wrongly.
//
// Decoding checks every byte: a tag, refusal, bool or presence byte out of
// its range, a number outside its type or in a longer form than needed, a
// text over its bound, bytes cut short or left over are refused with a
// reason naming the byte. The texts' contents are not judged here (execute
// and the archive's own checks do): the codec moves exactly what it is given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/order_record.h"

namespace kestrova {

// The longest text an order may carry: a form's 255-character field in
// UTF-8 at its widest, above every name's bound (names are cut to theirs
// by execute). A longer text is cut to it, at a UTF-8 sequence's end, when
// encoded: execute's effect is the same.
constexpr size_t max_order_text_bytes = 1024;

// The command's tag: its alternative's index in Command.
constexpr size_t order_tag_count = std::variant_size_v<Command>;

// No order encodes longer than this besides its texts (the editor's
// country form with every figure at its widest is about 100).
constexpr size_t max_order_bytes_besides_texts = 128;
// The bytes its texts take when encoded, their lengths aside (each cut to
// max_order_text_bytes): with the above, a bound on its encoded size.
size_t order_text_bytes(const Command& command);

// Appends the order's bytes to out.
void encode_order(const RecordedOrder& order, std::vector<uint8_t>& out);
std::vector<uint8_t> encode_order(const RecordedOrder& order);

// Reads one order from bytes at offset `at` and moves `at` past it; bytes
// after it are left for the caller. Nothing, with the reason in error (and
// `at` where it was), when what is there is not one whole sound order.
std::optional<RecordedOrder> decode_order_at(std::span<const uint8_t> bytes, size_t& at,
                                             std::string& error);
// The bytes hold exactly one order: bytes left after it are refused too.
std::optional<RecordedOrder> decode_order(std::span<const uint8_t> bytes, std::string& error);

}  // namespace kestrova
