/*
 * Writes data as a single Zstandard frame and reads one back only if it holds exactly the expected
 * number of bytes. Reading finds the frame's extent, compares the size its header claims,
 * decompresses, and last looks for bytes after the frame; the first fault met is the one reported.
 */
#include "world/compressed_bytes.h"

#include <zstd.h>
#include <zstd_errors.h>

namespace kestrova {

namespace {
// Several times faster than zlib's fastest level on these packed figures and
// texts, and smaller too.
constexpr int kLevel = 1;
static_assert(ZSTD_COMPRESSBOUND(size_t(1) << 20) <= compressed_bound(size_t(1) << 20));
static_assert(ZSTD_COMPRESSBOUND(size_t(1) << 30) <= compressed_bound(size_t(1) << 30));
// The small sample rests on the fixed 64 KiB, since 1000 / 128 adds just 7 bytes.
static_assert(ZSTD_COMPRESSBOUND(1000) <= compressed_bound(1000));
}  // namespace

std::optional<std::vector<uint8_t>> compress_fast(std::span<const uint8_t> plain,
                                                  size_t reserved_front) {
    // Room for the worst case, so compression can't run out of space; the excess is cut off
    // afterwards.
    std::vector<uint8_t> out(reserved_front + ZSTD_compressBound(plain.size()));
    const size_t made = ZSTD_compress(out.data() + reserved_front, out.size() - reserved_front,
                                      plain.data(), plain.size(), kLevel);
    if (ZSTD_isError(made)) return std::nullopt;
    out.resize(reserved_front + made);
    return out;
}

Uncompressed uncompress_exact(std::span<const uint8_t> packed, size_t length, uint8_t* out) {
    Uncompressed result;
    // Decompression is given this length and not the whole span, as the library would otherwise go
    // on into whatever follows the frame.
    const size_t frame = ZSTD_findFrameCompressedSize(packed.data(), packed.size());
    if (ZSTD_isError(frame)) {
        result.fault = Uncompressed::Fault::damaged;
        return result;
    }
    // What the frame says it holds, when it says: checked before any work.
    const unsigned long long claimed = ZSTD_getFrameContentSize(packed.data(), frame);
    if (claimed == ZSTD_CONTENTSIZE_ERROR) {
        result.fault = Uncompressed::Fault::damaged;
        return result;
    }
    // A header may leave the size out; the output limit and the check of `made` then settle it.
    if (claimed != ZSTD_CONTENTSIZE_UNKNOWN && claimed != length) {
        result.fault =
            claimed > length ? Uncompressed::Fault::longer : Uncompressed::Fault::shorter;
        return result;
    }
    const size_t made = ZSTD_decompress(out, length, packed.data(), frame);
    if (ZSTD_isError(made)) {
        result.fault = ZSTD_getErrorCode(made) == ZSTD_error_dstSize_tooSmall
                           ? Uncompressed::Fault::longer
                           : Uncompressed::Fault::damaged;
        return result;
    }
    if (made != length) {
        result.fault = Uncompressed::Fault::shorter;
        return result;
    }
    // The output is already complete here, so a caller may choose to accept this fault.
    if (frame != packed.size()) {
        result.fault = Uncompressed::Fault::trailing;
        result.trailing_bytes = packed.size() - frame;
    }
    return result;
}

}  // namespace kestrova
