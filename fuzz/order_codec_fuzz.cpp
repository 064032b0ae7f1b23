// Fuzz target: the orders' binary form and a save's packed record, as a
// network message or a file would bring them. Bytes read as orders one
// after another: each order that decodes encodes back to exactly the bytes
// it was read from (one form per order), and a decoding that fails leaves
// its offset where it was. The same bytes are also unpacked as a record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "world/order_codec.h"
#include "world/record_archive.h"

namespace {
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "order_codec_fuzz: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrova;
    const std::span<const uint8_t> bytes(data, size);
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t before = at;
        std::string error;
        const auto order = decode_order_at(bytes, at, error);
        if (!order) {
            if (at != before) fault("a failed decoding moved the offset");
            if (error.empty()) fault("a failed decoding gave no reason");
            break;
        }
        if (encode_order(*order) != std::vector<uint8_t>(data + before, data + at))
            fault("an order does not encode back to its bytes");
    }
    // As this archive's record (its header names the digest kind) and as
    // an older archive's; either packs as this archive's.
    for (const bool with_kind : {true, false}) {
        std::string error;
        const auto record = unpack_record(bytes, 0, 1 << 30, error, with_kind);
        if (!record) {
            if (error.empty()) fault("a refused record gave no reason");
            continue;
        }
        const auto again = pack_record(record->orders, record->digests, record->overflowed, error,
                                       record->digest_kind);
        if (!again) fault("a record that unpacks does not pack");
        const auto back = unpack_record(*again, 0, 1 << 30, error);
        if (!back || back->orders != record->orders || back->digests != record->digests ||
            back->digest_kind != record->digest_kind)
            fault("a record does not come back from its packing");
    }
    return 0;
}
