#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// Names live in fixed-size fields in the world's records: keep at most
// max_bytes bytes, never splitting a UTF-8 sequence.
inline std::string_view bounded_text_view(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    size_t end = max_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
inline std::string bounded_text(std::string_view text, size_t max_bytes) {
    return std::string(bounded_text_view(text, max_bytes));
}

// The length of the well-formed UTF-8 sequence at text[at] (1 to 4 bytes),
// or 0 when none starts there: a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code point above U+10FFFF.
inline size_t utf8_sequence_length(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

// The offset of the first byte that does not begin a well-formed UTF-8
// sequence, or npos when the whole text is UTF-8.
inline size_t first_invalid_utf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t n = utf8_sequence_length(text, at);
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

}  // namespace kestrova
