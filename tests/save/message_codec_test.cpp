/*
 * Checks that a Message survives being turned into bytes and read back, and that damaged bytes are
 * refused with an error that names the damage. Sound messages pass through flatten and unflatten
 * and are compared bit by bit, while the byte layout and the CRC-32 are pinned to literal values.
 * Damage is tried at two depths: edits to a finished buffer meet the header and checksum checks,
 * and hand-written bodies are sealed with a matching header so that the field checks run. Packed
 * arrays and the one-line text of a message come last.
 */
#include "world/message_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "save/save_support.h"

namespace kestrova {
namespace {

// Fills nine kinds of field with values that are easy to lose: the lowest integers, minus zero,
// infinity, and 1e-45f, which rounds to the smallest subnormal float. The header and bit-flip
// tests damage this same message.
Message every_type() {
    Message m(four_cc("test"));
    m.add_int8("a_int8", -128);
    m.add_int32("b_int32", std::numeric_limits<int32_t>::min());
    m.add_rect("c_rect", Rect{-0.0f, 1.5f, std::numeric_limits<float>::infinity(), 1e-45f});
    // The length 12 is given because the string would otherwise end at its NUL, after three
    // characters.
    m.add_string("d_string", std::string("nul\0inside \xff", 12));
    m.add_int64("e_int64", std::numeric_limits<int64_t>::min());
    m.add_uint64("f_uint64", std::numeric_limits<uint64_t>::max());
    m.add_float("g_float", std::bit_cast<float>(0x7fc01234u));  // a NaN with a payload
    m.add_double("h_double", std::bit_cast<double>(0x8000000000000001ull));
    m.add_bytes("i_bytes", {0, 1, 0, 255});
    // An empty string must come back as a field and not vanish. Its name sorts last, so its four
    // length bytes, all zero, end the flattened body.
    m.add_string("j_empty", "");
    return m;
}

// Bit patterns, so that NaNs and signed zeros compare as stored.
std::string bits_of(const Message::Field& f) {
    if (const auto* v = std::get_if<float>(&f)) return std::to_string(std::bit_cast<uint32_t>(*v));
    if (const auto* v = std::get_if<double>(&f)) return std::to_string(std::bit_cast<uint64_t>(*v));
    if (const auto* r = std::get_if<Rect>(&f))
        return std::to_string(std::bit_cast<uint32_t>(r->left)) + "," +
               std::to_string(std::bit_cast<uint32_t>(r->top)) + "," +
               std::to_string(std::bit_cast<uint32_t>(r->right)) + "," +
               std::to_string(std::bit_cast<uint32_t>(r->bottom));
    // Other types give an empty text, so a float that came back as another type still differs from
    // the original.
    return "";
}

TEST(MessageCodecTest, EveryTypeReadsBackBitForBit) {
    const Message m = every_type();
    const auto bytes = flatten(m);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = unflatten(*bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->what, m.what);
    // With equal sizes, finding each of the original's names in the copy also shows that the copy
    // has no field of its own.
    ASSERT_EQ(back->fields.size(), m.fields.size());
    for (const auto& [name, field] : m.fields) {
        const auto& read = back->fields.at(name);
        EXPECT_EQ(read.index(), field.index()) << name;
        if (std::holds_alternative<float>(field) || std::holds_alternative<double>(field) ||
            std::holds_alternative<Rect>(field))
            EXPECT_EQ(bits_of(read), bits_of(field)) << name;
        else
            EXPECT_EQ(read, field) << name;
    }
    // The same message always gives the same bytes.
    EXPECT_EQ(flatten(*back), bytes);
}

TEST(MessageCodecTest, HeaderCarriesMagicVersionLengthAndChecksum) {
    // The code is written low byte first and its first letter is in the highest byte, so "abcd"
    // appears in the body as d, c, b, a.
    Message m(four_cc("abcd"));
    m.add_int8("x", 7);
    const auto bytes = *flatten(m);
    // Body: code, count, then type 1, name length 1, "x", the value 7.
    const Message::Bytes body = {'d', 'c', 'b', 'a', 1, 0, 0, 0, 1, 1, 'x', 7};
    // Sixteen bytes of header and twelve of body make 28. The test stops here if they do not,
    // since the lines below read at fixed offsets.
    ASSERT_EQ(bytes.size(), 16 + body.size());
    // Bytes 0 to 3 are the magic, 4 and 5 the version, low byte first, and 6 and 7 are reserved
    // and zero.
    EXPECT_EQ(Message::Bytes(bytes.begin(), bytes.begin() + 8),
              (Message::Bytes{'K', 'v', 'm', 's', 1, 0, 0, 0}));
    EXPECT_EQ(Message::Bytes(bytes.begin() + 8, bytes.begin() + 12),
              (Message::Bytes{uint8_t(body.size()), 0, 0, 0}));
    EXPECT_EQ(Message::Bytes(bytes.begin() + 16, bytes.end()), body);
    // Put together by shifts, the stored checksum reads the same whatever the byte order of the
    // host.
    const uint32_t crc = uint32_t(bytes[12]) | uint32_t(bytes[13]) << 8 |
                         uint32_t(bytes[14]) << 16 | uint32_t(bytes[15]) << 24;
    EXPECT_EQ(crc, crc32(body));
}

TEST(MessageCodecTest, Crc32IsTheUsualOne) {
    const std::string check = "123456789";
    EXPECT_EQ(crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    // With no bytes, the starting value of all ones is merely inverted, which gives 0.
    EXPECT_EQ(crc32({}), 0u);
}

// Eight bytes at a time give what one bit at a time gives, whatever the
// length and the alignment of the start.
TEST(MessageCodecTest, Crc32OfEveryLengthIsTheBitwiseOne) {
    const auto bitwise = [](std::span<const uint8_t> bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (const uint8_t b : bytes) {
            c ^= b;
            // Subtracting the low bit from zero makes a mask: all ones when the bit is 1, so the
            // polynomial is mixed in, and zero when it is 0, so only the shift remains.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // The furthest slice starts at 7 and is 4092 long, so 4099 bytes are just enough.
    std::vector<uint8_t> bytes(4099);
    uint32_t x = 12345;
    // The fixed seed gives the same bytes on each run. Bits 16 to 23 are taken because the low
    // bits of such a generator repeat after short cycles.
    for (uint8_t& b : bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
    for (size_t start : {0u, 1u, 3u, 7u})
        for (size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 1000u, 4092u}) {
            const auto part = std::span<const uint8_t>(bytes).subspan(start, length);
            EXPECT_EQ(crc32(part), bitwise(part)) << start << " " << length;
        }
}

// A name's length is stored in one byte, so 255 letters fit and 256 do not. An empty name is
// refused as well.
TEST(MessageCodecTest, NamesThatCannotBeStoredAreRefused) {
    Message unnamed;
    unnamed.add_int8("", 1);
    EXPECT_FALSE(flatten(unnamed));
    Message long_name;
    long_name.add_int8(std::string(256, 'n'), 1);
    EXPECT_FALSE(flatten(long_name));
    // The 256-letter field has to go first: left in the message, it would make the second flatten
    // fail too.
    long_name.fields.clear();
    long_name.add_int8(std::string(255, 'n'), 1);
    EXPECT_TRUE(flatten(long_name));
}

// A body written by hand, sealed with a correct header, so that the checks
// behind the checksum are reached.
struct BodyCase {
    const char* name;
    Message::Bytes body;
    const char* error;
};

// Writes the message code "test" and a count that need not match the fields, so a case can claim
// more than it holds. A count of 3 becomes the bytes 3, 0, 0, 0.
Message::Bytes body_of(uint32_t count, std::initializer_list<Message::Bytes> fields) {
    Message::Bytes body = {'t', 's', 'e', 't'};
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(count >> (8 * i)));
    for (const auto& f : fields) body.insert(body.end(), f.begin(), f.end());
    return body;
}

// googletest finds this function by the argument's namespace. Without it a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(DamagedBodyTest, IsRefusedWithItsReason) {
    const BodyCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(unflatten(sealed(c.body), error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

const Message::Bytes int8_a = {1, 1, 'a', 5};
const Message::Bytes int8_b = {1, 1, 'b', 6};

// The smallest field takes four bytes: type, name length, one letter and one value byte.
// CountPastTheFields claims three fields, at least 12 bytes, where 8 follow, and is refused by its
// count alone. CountPastTheLastField claims two where 9 bytes follow, so it passes that check and
// fails when field 2 is read. The length 0xF0, 0xFF, 0xFF, 0xFF is 4294967280, close enough to the
// 32-bit limit that adding an offset in 32 bits would wrap.
INSTANTIATE_TEST_SUITE_P(
    Codec, DamagedBodyTest,
    testing::Values(
        BodyCase{"HugeFieldCount", body_of(0xFFFFFFFFu, {int8_a}), "field count of 4294967295"},
        BodyCase{"CountPastTheFields", body_of(3, {int8_a, int8_b}),
                 "field count of 3 cannot fit in 8 bytes"},
        BodyCase{"CountPastTheLastField", body_of(2, {{4, 1, 's', 2, 0, 0, 0, 'x', 'y'}}),
                 "field 2 of 2 is cut short"},
        BodyCase{"UnknownType", body_of(1, {{42, 1, 'a', 5}}), "unknown field type 42"},
        BodyCase{"TypeZero", body_of(1, {{0, 1, 'a', 5}}), "unknown field type 0"},
        BodyCase{"HugeStringLength",
                 body_of(1, {{4, 1, 's', 0xF0, 0xFF, 0xFF, 0xFF, 'x'}}),
                 "4294967280 bytes is longer than"},
        BodyCase{"HugeBytesLength", body_of(1, {{9, 1, 'b', 0, 0, 0, 0x10}}),
                 "268435456 bytes is longer than"},
        BodyCase{"StringPastTheEnd", body_of(1, {{4, 1, 's', 3, 0, 0, 0, 'x', 'y'}}),
                 "its value is cut short"},
        BodyCase{"NamePastTheEnd", body_of(1, {{1, 200, 'a', 'b', 'c', 'd', 'e'}}), "field 1 of 1 is cut short"},
        BodyCase{"DoubleCutShort", body_of(1, {{8, 1, 'd', 1, 2, 3}}),
                 "its value is cut short"},
        BodyCase{"EmptyName", body_of(1, {{1, 0, 5, 0}}), "empty, repeated or out-of-order"},
        BodyCase{"RepeatedName", body_of(2, {int8_a, int8_a}), "empty, repeated or out-of-order"},
        BodyCase{"OutOfOrderNames", body_of(2, {int8_b, int8_a}),
                 "empty, repeated or out-of-order"},
        BodyCase{"TrailingBytes", [] {
                     // The one field counted uses up its four bytes, so the added zero is left
                     // over.
                     auto b = body_of(1, {int8_a});
                     b.push_back(0);
                     return b;
                 }(),
                 "1 stray bytes"},
        BodyCase{"NoCount", Message::Bytes{'t', 's', 'e', 't', 1}, "field count are cut short"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// The counterpart of the refusals above: bodies built by body_of and sealed can be read, so those
// cases fail for their damage and not for how they are built.
TEST(MessageCodecTest, SoundHandWrittenBodyReads) {
    std::string error;
    const auto m = unflatten(sealed(body_of(2, {int8_a, int8_b})), error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->find<int8_t>("a"), 5);
    EXPECT_EQ(m->find<int8_t>("b"), 6);
}

struct HeaderCase {
    const char* name;
    // Edits a finished message in place and may change its size. The header is not rebuilt
    // afterwards.
    std::function<void(Message::Bytes&)> damage;
    const char* error;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(DamagedHeaderTest, IsRefusedWithItsReason) {
    auto bytes = *flatten(every_type());
    GetParam().damage(bytes);
    std::string error;
    EXPECT_FALSE(unflatten(bytes, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// A size of 15 is one byte short of the header. Setting byte 5 to 0xFF makes the version 0xFF01,
// which shows that its high byte counts too. BodyDamaged changes the second length byte of the
// empty last string, making it claim 256 bytes, yet the error is the checksum's: the body is
// checked as a whole before its fields are read.
INSTANTIATE_TEST_SUITE_P(
    Codec, DamagedHeaderTest,
    testing::Values(
        HeaderCase{"Empty", [](Message::Bytes& b) { b.clear(); }, "too short"},
        HeaderCase{"HeaderOnly", [](Message::Bytes& b) { b.resize(15); }, "too short"},
        HeaderCase{"WrongMagic", [](Message::Bytes& b) { b[1] = 'V'; }, "wrong magic"},
        HeaderCase{"NewerVersion", [](Message::Bytes& b) { b[4] = 2; }, "newer version"},
        HeaderCase{"MuchNewerVersion", [](Message::Bytes& b) { b[5] = 0xFF; }, "newer version"},
        HeaderCase{"VersionZero", [](Message::Bytes& b) { b[4] = 0; }, "format 0 is not"},
        HeaderCase{"ReservedSet", [](Message::Bytes& b) { b[6] = 1; }, "not one this version"},
        HeaderCase{"LengthTooLarge", [](Message::Bytes& b) { b[11] = 0x7F; },
                   "length does not match"},
        HeaderCase{"LengthTooSmall", [](Message::Bytes& b) { b[8] -= 1; }, "length does not match"},
        HeaderCase{"ChecksumDamaged", [](Message::Bytes& b) { b[13] ^= 0x10; }, "checksum"},
        HeaderCase{"BodyDamaged", [](Message::Bytes& b) { b[b.size() - 3] ^= 1; }, "checksum"},
        HeaderCase{"ByteAppended", [](Message::Bytes& b) { b.push_back(0); },
                   "length does not match"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(MessageCodecTest, EveryTruncationAndEveryBitFlipIsRefused) {
    const auto bytes = *flatten(every_type());
    std::string error;
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(unflatten(std::span(bytes).first(n), error)) << "cut at " << n;
    // Bit 13, for example, is mask 0x20 of byte 1 and turns the magic's 'v' into 'V'. A CRC-32
    // catches each single-bit error in the body, so the outcome does not hang on these particular
    // values.
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        auto damaged = bytes;
        damaged[bit / 8] ^= uint8_t(1u << (bit % 8));
        EXPECT_FALSE(unflatten(damaged, error)) << "bit " << bit;
    }
}

TEST(MessageCodecTest, PackedArraysKeepTheirValuesAndRefuseOtherSizes) {
    const std::array<int16_t, 3> values = {-1, 0x1234, std::numeric_limits<int16_t>::min()};
    const auto bytes = pack(values);
    // Each value is stored low byte first in two's complement: 0x1234 as 34 12, and -32768 as 00
    // 80.
    EXPECT_EQ(bytes, (Message::Bytes{0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80}));
    std::array<int16_t, 3> back{};
    ASSERT_TRUE(unpack(bytes, back));
    EXPECT_EQ(back, values);
    // Six bytes cannot fill two values of two bytes. The sevens would show a partial write before
    // the refusal.
    std::array<int16_t, 2> shorter{7, 7};
    EXPECT_FALSE(unpack(bytes, shorter));
    EXPECT_EQ(shorter, (std::array<int16_t, 2>{7, 7}));
}

// Floats are shown with 9 significant digits and doubles with 17, enough to read back the same
// value, so 0.1f shows as 0.100000001. Bytes show only how many they are.
TEST(MessageLineTest, ShowsTheNewTypesOnOneLine) {
    Message m(four_cc("SAVE"));
    m.add_int64("a", -5);
    m.add_uint64("b", std::numeric_limits<uint64_t>::max());
    m.add_float("c", 0.1f);
    m.add_double("d", 0.1);
    m.add_bytes("e", {1, 2, 3});
    EXPECT_EQ(message_line(m),
              "Message('SAVE') { a: int64(-5), b: uint64(18446744073709551615), "
              "c: float(0.100000001), d: double(0.10000000000000001), e: bytes(3) }");
}

}  // namespace
}  // namespace kestrova
