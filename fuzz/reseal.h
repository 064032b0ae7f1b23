#pragma once

// Makes fuzzed bytes pass the checksums of the flattened-message format, so
// that mutations reach what lies behind them: every header's length and
// CRC-32 are rewritten in place after the messages held in its bytes fields
// are resealed the same way. The walk stops quietly wherever the bytes no
// longer follow the format; the size never changes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/message_codec.h"

namespace kestrova::fuzz {

inline uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

inline bool has_magic(std::span<const uint8_t> blob) {
    return blob.size() >= message_header_bytes && blob[0] == message_magic[0] &&
           blob[1] == message_magic[1] && blob[2] == message_magic[2] &&
           blob[3] == message_magic[3];
}

inline void reseal(std::span<uint8_t> blob, int depth = 0) {
    if (!has_magic(blob) || depth > 8) return;
    const std::span<uint8_t> body = blob.subspan(message_header_bytes);
    size_t at = 8;  // the code and the field count
    const uint32_t count = body.size() >= 8 ? read32(body.data() + 4) : 0;
    for (uint32_t k = 0; k < count && at + 2 <= body.size(); ++k) {
        const uint8_t type = body[at];
        at += 2 + size_t(body[at + 1]);
        size_t fixed = 0;
        switch (type) {
            case 1:
                fixed = 1;
                break;
            case 2:
            case 7:
                fixed = 4;
                break;
            case 5:
            case 6:
            case 8:
                fixed = 8;
                break;
            case 3:
                fixed = 16;
                break;
            case 4:
            case 9:
                break;
            default:
                at = body.size();
                continue;
        }
        if (fixed) {
            at += fixed;
            continue;
        }
        if (at + 4 > body.size()) break;
        const size_t length = read32(body.data() + at);
        at += 4;
        if (length > body.size() - at) break;
        if (type == 9) reseal(body.subspan(at, length), depth + 1);
        at += length;
    }
    write32(blob.data() + 8, uint32_t(body.size()));
    write32(blob.data() + 12, crc32(body));
}

}  // namespace kestrova::fuzz
