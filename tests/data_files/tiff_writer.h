#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::testing {

// An uncompressed, single-strip, little-endian TIFF built byte by byte, so
// that the tests control every field a decoder sees.
struct TiffPicture {
    int width = 0;
    int height = 0;
    int samples = 1;            // 1 grey, 3 RGB
    int bits = 8;               // 8 or 16 per sample
    std::vector<uint8_t> data;  // rows of samples, 16-bit ones little-endian
    bool unknown_tag = false;   // adds a private tag that libtiff warns about
};

inline std::vector<uint8_t> tiff_bytes(const TiffPicture& p) {
    std::vector<uint8_t> out;
    const auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const auto put16_at = [&](size_t at, uint32_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    const auto put32_at = [&](size_t at, uint32_t v) {
        put16_at(at, v & 0xffff);
        put16_at(at + 2, v >> 16);
    };
    out.insert(out.end(), {'I', 'I'});
    u16(42);
    u32(0);  // the directory's offset, set below
    const auto data_offset = uint32_t(out.size());
    out.insert(out.end(), p.data.begin(), p.data.end());
    if (out.size() % 2) out.push_back(0);
    // Three bits-per-sample values do not fit in an entry: they go here.
    const auto bits_offset = uint32_t(out.size());
    for (int s = 0; s < p.samples; ++s) u16(uint32_t(p.bits));
    put32_at(4, uint32_t(out.size()));

    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    constexpr uint16_t kShort = 3, kLong = 4;
    std::vector<Entry> entries = {
        {256, kLong, 1, uint32_t(p.width)},
        {257, kLong, 1, uint32_t(p.height)},
        {258, kShort, uint32_t(p.samples), p.samples == 1 ? uint32_t(p.bits) : bits_offset},
        {259, kShort, 1, 1},
        {262, kShort, 1, p.samples == 1 ? 1u : 2u},
        {273, kLong, 1, data_offset},
        {277, kShort, 1, uint32_t(p.samples)},
        {278, kLong, 1, uint32_t(p.height)},
        {279, kLong, 1, uint32_t(p.data.size())},
        {284, kShort, 1, 1},
    };
    if (p.unknown_tag) entries.push_back({65000, kShort, 1, 7});
    u16(uint32_t(entries.size()));
    for (const Entry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        const size_t at = out.size();
        u32(0);
        if (e.type == kShort && e.count == 1)
            put16_at(at, e.value);
        else
            put32_at(at, e.value);
    }
    u32(0);  // no next directory
    return out;
}

}  // namespace kestrova::testing
