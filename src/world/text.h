#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// Names live in fixed-size fields in the world's records: keep at most
// max_bytes bytes, never splitting a UTF-8 sequence.
inline std::string bounded_text(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

}  // namespace kestrova
