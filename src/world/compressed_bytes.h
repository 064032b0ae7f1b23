#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestrova {

// How the saved log and statistics are packed: one Zstandard frame at a
// fast level (they go into every autosave).
//
// No frame of `plain` bytes is longer than this, however they compress (the
// library's own bound is checked against it): the saves' bounds derive from
// it, so that whatever loads saves again.
constexpr size_t compressed_bound(size_t plain) {
    return plain + plain / 128 + (size_t(64) << 10);
}

// The frame, after reserved_front bytes left for the caller's own header;
// none when the library fails.
std::optional<std::vector<uint8_t>> compress_fast(std::span<const uint8_t> plain,
                                                  size_t reserved_front);

// What reading a frame back that should hold exactly `length` bytes found.
struct Uncompressed {
    enum class Fault { none, damaged, longer, shorter, trailing };
    Fault fault = Fault::none;
    size_t trailing_bytes = 0;  // with Fault::trailing: what follows the frame
};
// Reads one frame from packed into out (room for length bytes), never writing
// more than length bytes however the frame lies about its size.
Uncompressed uncompress_exact(std::span<const uint8_t> packed, size_t length, uint8_t* out);

}  // namespace kestrova
