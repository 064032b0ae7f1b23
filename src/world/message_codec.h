#pragma once

// A message flattened to bytes, for saved games.
//
// Every number is little-endian. A flattened message is a header of 16 bytes
// and a body:
//
//   offset  size  what
//   0       4     magic, the bytes "K" "v" "m" "s"
//   4       2     format version (message_format_version)
//   6       2     0, reserved
//   8       4     length of the body in bytes: exactly what follows the header
//   12      4     CRC-32 (IEEE 802.3, as zlib's crc32) of the body
//   16      ...   body
//
// The body is the message's code (4 bytes), the number of fields (4 bytes),
// then each field in the order of their names:
//
//   1 byte   type: 1 int8, 2 int32, 3 rect, 4 string, 5 int64, 6 uint64,
//            7 float, 8 double, 9 bytes
//   1 byte   length of the name (1 to 255), then the name's bytes
//   value    int8: 1 byte; int32, float: 4; int64, uint64, double: 8;
//            rect: 4 floats, left, top, right, bottom; string and bytes: a
//            4-byte length, then that many bytes
//
// Floats and doubles are stored as their IEEE bit patterns, so every value,
// NaN payloads included, reads back bit for bit. Names are unique in a
// message; a sub-message travels as a bytes field holding its own flattened
// form.
//
// Unflattening reads untrusted bytes: it refuses a wrong magic, another
// version, a length that does not match, a damaged checksum, an unknown
// type, an empty, repeated or out-of-order name, a count or length that
// runs past the end, a value over max_field_bytes and trailing bytes, each
// with a clear message. What it allocates is bounded by the input's size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "world/message.h"
#include "world/wording.h"

namespace kestrova {

// Why bytes are no saved message, as a player meets it (a file of another
// kind, a newer game's, a damaged one): English in the error, shown
// translated (rule_words). The deeper faults of a damaged body stay in the
// words of the format.
namespace codec_words {
inline constexpr std::string_view too_short =
    KESTROVA_TRANSLATABLE("Kestrova", "too short for a saved message (%1 bytes)");
inline constexpr std::string_view wrong_magic =
    KESTROVA_TRANSLATABLE("Kestrova", "not a Kestrova saved message (wrong magic)");
inline constexpr std::string_view newer_format = KESTROVA_TRANSLATABLE(
    "Kestrova", "written by a newer version of Kestrova (format %1; this one reads format %2)");
inline constexpr std::string_view unknown_format =
    KESTROVA_TRANSLATABLE("Kestrova", "format %1 is not one this version reads");
inline constexpr std::string_view wrong_length =
    KESTROVA_TRANSLATABLE("Kestrova", "the length does not match: %1 bytes announced, %2 present");
inline constexpr std::string_view damaged =
    KESTROVA_TRANSLATABLE("Kestrova", "the checksum does not match: the data is damaged");
inline constexpr std::array<std::string_view, 4> formats = {too_short, newer_format, unknown_format,
                                                            wrong_length};
}  // namespace codec_words

constexpr uint8_t message_magic[4] = {'K', 'v', 'm', 's'};
constexpr uint16_t message_format_version = 1;
constexpr size_t message_header_bytes = 16;
// No string or byte string of a message is longer: room for the saved
// game's log and statistics at their bounds, however they compress
// (checked in game_archive.cpp).
constexpr size_t max_field_bytes = size_t(96) << 20;

uint32_t crc32(std::span<const uint8_t> bytes);

// Nothing when a string or byte string is longer than max_field_bytes.
std::optional<Message::Bytes> flatten(const Message& message);

// The message, or nothing with the reason in error.
std::optional<Message> unflatten(std::span<const uint8_t> bytes, std::string& error);

// A fixed-size array of integers as a bytes field: each value little-endian,
// in the array's order.
template <class T, size_t N>
Message::Bytes pack(const std::array<T, N>& values) {
    static_assert(std::is_integral_v<T>);
    Message::Bytes out;
    out.reserve(N * sizeof(T));
    for (const T v : values) {
        const auto bits = static_cast<std::make_unsigned_t<T>>(v);
        for (size_t i = 0; i < sizeof(T); ++i) out.push_back(uint8_t(uint64_t(bits) >> (8 * i)));
    }
    return out;
}
// False, with values untouched, unless the field holds exactly N values.
template <class T, size_t N>
bool unpack(const Message::Bytes& bytes, std::array<T, N>& values) {
    static_assert(std::is_integral_v<T>);
    if (bytes.size() != N * sizeof(T)) return false;
    for (size_t k = 0; k < N; ++k) {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= uint64_t(bytes[k * sizeof(T) + i]) << (8 * i);
        values[k] = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
    return true;
}

}  // namespace kestrova
