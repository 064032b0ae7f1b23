// Fuzz target: the network game's message decoder, as a host and as a
// player read a socket. The bytes go through a frame reader in pieces of
// the sizes the first byte picks; every message that comes out must write
// back, read back and write again to the same bytes, and a refused stream
// must say why.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "net/net_message.h"

namespace kestrova::net {
namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "net_message_fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void read_as(Reader reader, std::span<const uint8_t> bytes, size_t piece) {
    FrameReader in(reader);
    std::string error;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const bool fed = in.feed(bytes.subspan(at, std::min(piece, bytes.size() - at)), error);
        if (!fed && error.empty()) fault("a stream refused without a reason");
        if (!fed) return;
        while (auto m = in.next()) {
            const Bytes frame = encode_message(*m);
            std::string why;
            const auto back = decode_message(reader, std::span(frame).subspan(4), why);
            if (!back) fault("a message read does not read again once written: " + why);
            // By their bytes: a float's NaN is not equal to itself.
            if (encode_message(*back) != frame) fault("a message read again differs");
        }
        if (in.failed() && in.error().empty()) fault("a message refused without a reason");
        if (in.failed()) return;
    }
}

}  // namespace
}  // namespace kestrova::net

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrova::net;
    if (size == 0) return 0;
    const size_t piece = size_t(data[0] % 64) + 1;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    read_as(Reader::host, bytes, piece);
    read_as(Reader::player, bytes, piece);
    read_as(Reader::host, bytes, bytes.size() + 1);
    return 0;
}
