/*
 * Converts messages to bytes and back, behind a header that carries the body's length and
 * checksum. Writing appends a header with blanks, then the body, and fills the blanks in last,
 * when length and checksum can be known. Reading goes the other way: it settles the header, length
 * and checksum before it looks at a single field, then takes the fields one by one through a
 * bounds-checked cursor. The field types, their numbers and the order of names must agree on both
 * sides.
 */
#include "world/message_codec.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <variant>

namespace kestrova {

namespace {

// These numbers are stored in saved bytes, so changing one would make older data read as another
// type. They also have to stay one above the index of the matching alternative in Message::Field.
enum FieldType : uint8_t {
    type_int8 = 1,
    type_int32 = 2,
    type_rect = 3,
    type_string = 4,
    type_int64 = 5,
    type_uint64 = 6,
    type_float = 7,
    type_double = 8,
    type_bytes = 9,
};

// Eight tables, so that eight bytes are folded in at a time ("slicing by
// eight"): table k gives the CRC of a byte followed by k zero bytes. A
// century's save is most of a megabyte, checked on every save and load.
constexpr std::array<std::array<uint32_t, 256>, 8> make_crc_tables() {
    std::array<std::array<uint32_t, 256>, 8> tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step for each bit of the byte, lowest bit first, which is why the polynomial stands
        // in its reflected form. For n = 0x80, seven plain shifts leave 1 and the eighth gives
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    // Each table pushes the entry of the one before it through one more zero byte, so table k - 1
    // has to be complete first.
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    return tables;
}
// Being constexpr, the 8 KiB of tables are computed at compile time and need no set-up at run
// time.
constexpr std::array<std::array<uint32_t, 256>, 8> crc_tables = make_crc_tables();

// Appends to a buffer it doesn't own, so the buffer must outlive it. Since it keeps no position of
// its own, flatten can also patch the same buffer directly.
class Writer {
public:
    explicit Writer(Message::Bytes& out) : out_(out) {}

    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

private:
    // Shifts instead of copying memory, so the bytes come out alike on any machine: 0x1234 as two
    // bytes is 34 12.
    void little(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    Message::Bytes& out_;
};

// Every read checks what is left first; a failed read leaves a message.
class Reader {
public:
    // Holds only a view: the input must stay alive while the reader or a span from take is in use.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Can't wrap below zero, because at_ moves only after a check that enough bytes remain.
    size_t left() const { return bytes_.size() - at_; }
    bool u8(uint8_t& v) { return little(v); }
    bool u16(uint16_t& v) { return little(v); }
    bool u32(uint32_t& v) { return little(v); }
    bool u64(uint64_t& v) { return little(v); }
    bool f32(float& v) {
        uint32_t bits = 0;
        if (!u32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool f64(double& v) {
        uint64_t bits = 0;
        if (!u64(bits)) return false;
        v = std::bit_cast<double>(bits);
        return true;
    }
    bool take(size_t size, std::span<const uint8_t>& out) {
        // Compares with what is left instead of adding size to at_, a sum that a huge size could
        // overflow.
        if (size > left()) return false;
        out = bytes_.subspan(at_, size);
        at_ += size;
        return true;
    }

private:
    template <class T>
    bool little(T& v) {
        if (left() < sizeof(T)) return false;
        uint64_t value = 0;
        // Each byte is widened before the shift; as a plain int it couldn't be moved up by 32 bits
        // or more.
        for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        v = T(value);
        return true;
    }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The types are numbered in the order of Message::Field's alternatives.
static_assert(std::variant_size_v<Message::Field> == 9);
// Together with the count above, this catches an alternative added or a changed last one, but not
// two earlier ones swapped.
static_assert(std::is_same_v<std::variant_alternative_t<8, Message::Field>, Message::Bytes>);
uint8_t type_of(const Message::Field& field) {
    return uint8_t(field.index() + 1);
}

// Writes the value alone; type and name come before it in flatten. The 32-bit length casts lose
// nothing, because flatten has already refused values over max_field_bytes.
void write_value(Writer& w, const Message::Field& field) {
    if (const auto* v = std::get_if<int8_t>(&field)) {
        w.u8(uint8_t(*v));
    } else if (const auto* v = std::get_if<int32_t>(&field)) {
        w.u32(uint32_t(*v));
    } else if (const auto* r = std::get_if<Rect>(&field)) {
        w.f32(r->left);
        w.f32(r->top);
        w.f32(r->right);
        w.f32(r->bottom);
    } else if (const auto* s = std::get_if<std::string>(&field)) {
        w.u32(uint32_t(s->size()));
        w.raw(s->data(), s->size());
    } else if (const auto* v = std::get_if<int64_t>(&field)) {
        w.u64(uint64_t(*v));
    } else if (const auto* v = std::get_if<uint64_t>(&field)) {
        w.u64(*v);
    } else if (const auto* v = std::get_if<float>(&field)) {
        w.f32(*v);
    } else if (const auto* v = std::get_if<double>(&field)) {
        w.u64(std::bit_cast<uint64_t>(*v));
    } else if (const auto* b = std::get_if<Message::Bytes>(&field)) {
        w.u32(uint32_t(b->size()));
        w.raw(b->data(), b->size());
    }
}

// Only strings and byte strings can grow past the limit, so the fixed-size types count as 0.
size_t value_size(const Message::Field& field) {
    if (const auto* s = std::get_if<std::string>(&field)) return s->size();
    if (const auto* b = std::get_if<Message::Bytes>(&field)) return b->size();
    return 0;
}

// On false, an empty error means the bytes ran out, and the caller words that itself; other faults
// fill error. out is assigned only on success.
bool read_value(Reader& r, uint8_t type, Message::Field& out, std::string& error) {
    switch (type) {
        case type_int8: {
            uint8_t v = 0;
            if (!r.u8(v)) return false;
            out = int8_t(v);
            return true;
        }
        case type_int32: {
            uint32_t v = 0;
            if (!r.u32(v)) return false;
            // Undoes the cast made when writing: 0xFFFFFFFF comes back as -1.
            out = int32_t(v);
            return true;
        }
        case type_rect: {
            Rect rect;
            if (!r.f32(rect.left) || !r.f32(rect.top) || !r.f32(rect.right) || !r.f32(rect.bottom))
                return false;
            out = rect;
            return true;
        }
        case type_string:
        case type_bytes: {
            uint32_t size = 0;
            if (!r.u32(size)) return false;
            if (size > max_field_bytes) {
                error = "a value of " + std::to_string(size) + " bytes is longer than the " +
                        std::to_string(max_field_bytes) + " allowed";
                return false;
            }
            std::span<const uint8_t> data;
            // The bytes must be present before anything is allocated for them, so a short input
            // announcing 90 MiB fails here without claiming that memory.
            if (!r.take(size, data)) return false;
            if (type == type_string)
                out = std::string(data.begin(), data.end());
            else
                out = Message::Bytes(data.begin(), data.end());
            return true;
        }
        case type_int64: {
            uint64_t v = 0;
            if (!r.u64(v)) return false;
            out = int64_t(v);
            return true;
        }
        case type_uint64: {
            uint64_t v = 0;
            if (!r.u64(v)) return false;
            out = v;
            return true;
        }
        case type_float: {
            float v = 0;
            if (!r.f32(v)) return false;
            out = v;
            return true;
        }
        case type_double: {
            double v = 0;
            if (!r.f64(v)) return false;
            out = v;
            return true;
        }
        // The length of an unknown type's value can't be known, so the field can't be skipped and
        // reading has to end.
        default:
            error = "unknown field type " + std::to_string(int(type));
            return false;
    }
}

}  // namespace

// Starts from all ones and inverts at the end, so leading zero bytes change the result; empty
// input gives 0.
uint32_t crc32(std::span<const uint8_t> bytes) {
    const auto& t = crc_tables;
    uint32_t c = 0xFFFFFFFFu;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const uint8_t* p = bytes.data() + i;
        // The running CRC is mixed into the first four bytes only. They are put together by
        // shifts, so the result doesn't depend on the machine's byte order.
        const uint32_t low = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                  uint32_t(p[3]) << 24);
        // The first byte has seven more after it in the group and so uses table 7, down to table 0
        // for the last.
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
            t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // Takes the up to seven bytes left over: 20 bytes make two rounds above and four steps here.
    for (; i < bytes.size(); ++i) c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::optional<Message::Bytes> flatten(const Message& message) {
    Message::Bytes out;
    // The 8 is for the code and field count; 24 a field is only a guess, and the buffer grows if
    // names or values need more.
    out.reserve(message_header_bytes + 8 + message.fields.size() * 24);
    Writer w(out);
    w.raw(message_magic, sizeof message_magic);
    w.u16(message_format_version);
    w.u16(0);
    w.u32(0);  // body length and checksum, filled in below
    w.u32(0);
    w.u32(message.what);
    w.u32(uint32_t(message.fields.size()));
    for (const auto& [name, field] : message.fields) {
        // A name's length has to fit in one byte, and unflatten refuses an empty name, so neither
        // may be written. One bad field gives up the whole message.
        if (name.empty() || name.size() > 255 || value_size(field) > max_field_bytes)
            return std::nullopt;
        w.u8(type_of(field));
        w.u8(uint8_t(name.size()));
        w.raw(name.data(), name.size());
        write_value(w, field);
    }
    const size_t body = out.size() - message_header_bytes;
    // Fields within their own limit can still add up past a 32-bit length: 43 of 96 MiB would.
    if (body > 0xFFFFFFFFu) return std::nullopt;
    const uint32_t crc = crc32(std::span<const uint8_t>(out).subspan(message_header_bytes));
    // Fills in the zeros left at offsets 8 and 12. A message without fields has a body of 8 bytes,
    // so offset 8 gets 08 00 00 00 and the whole is 24 bytes long.
    for (int i = 0; i < 4; ++i) {
        out[8 + size_t(i)] = uint8_t(uint32_t(body) >> (8 * i));
        out[12 + size_t(i)] = uint8_t(crc >> (8 * i));
    }
    return out;
}

std::optional<Message> unflatten(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < message_header_bytes) {
        error = filled_in(codec_words::too_short, {std::to_string(bytes.size())});
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), message_magic, sizeof message_magic) != 0) {
        error = std::string(codec_words::wrong_magic);
        return std::nullopt;
    }
    // Skips the four magic bytes. The 12 that remain are exactly what the four reads below take,
    // and the size check above makes sure of them, so their results need no test.
    Reader header(bytes.subspan(4, message_header_bytes - 4));
    uint16_t version = 0, reserved = 0;
    uint32_t body_size = 0, crc = 0;
    header.u16(version);
    header.u16(reserved);
    header.u32(body_size);
    header.u32(crc);
    // Comes before the length and checksum, so data from a newer format is reported as that and
    // not as damaged.
    if (version > message_format_version) {
        error = filled_in(codec_words::newer_format,
                          {std::to_string(version), std::to_string(message_format_version)});
        return std::nullopt;
    }
    // Catches version 0, and a nonzero reserved word even when the version is right.
    if (version != message_format_version || reserved != 0) {
        error = filled_in(codec_words::unknown_format, {std::to_string(version)});
        return std::nullopt;
    }
    const auto body = bytes.subspan(message_header_bytes);
    // Must match exactly: both a cut-off body and extra bytes after it are refused.
    if (body_size != body.size()) {
        error = filled_in(codec_words::wrong_length,
                          {std::to_string(body_size), std::to_string(body.size())});
        return std::nullopt;
    }
    if (crc32(body) != crc) {
        error = std::string(codec_words::damaged);
        return std::nullopt;
    }

    Reader r(body);
    Message message;
    uint32_t count = 0;
    if (!r.u32(message.what) || !r.u32(count)) {
        error = "the message's code and field count are cut short";
        return std::nullopt;
    }
    // Type, name length, a one-byte name and the smallest value: 4 bytes.
    if (count > r.left() / 4) {
        error = "a field count of " + std::to_string(count) + " cannot fit in " +
                std::to_string(r.left()) + " bytes";
        return std::nullopt;
    }
    std::string previous;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string where = "field " + std::to_string(i + 1) + " of " + std::to_string(count);
        uint8_t type = 0, name_size = 0;
        std::span<const uint8_t> name_bytes;
        if (!r.u8(type) || !r.u8(name_size) || !r.take(name_size, name_bytes)) {
            error = where + " is cut short";
            return std::nullopt;
        }
        std::string name(name_bytes.begin(), name_bytes.end());
        // Names must strictly rise, which rules out repeats with one comparison. It is the order
        // the map gives flatten, so what flatten writes passes.
        if (name.empty() || (i > 0 && name <= previous)) {
            error = where + " has an empty, repeated or out-of-order name";
            return std::nullopt;
        }
        Message::Field value;
        std::string value_error;
        if (!read_value(r, type, value, value_error)) {
            error = where + " (" + name + "): " +
                    (value_error.empty() ? std::string("its value is cut short") : value_error);
            return std::nullopt;
        }
        // The names rise, so each belongs at the end and the hint saves a search. The name is
        // copied here because it is moved into previous next.
        message.fields.emplace_hint(message.fields.end(), name, std::move(value));
        previous = std::move(name);
    }
    // The checksum covers such bytes too, so it can't reveal them; only a count that ends before
    // the body does shows them.
    if (r.left() != 0) {
        error = std::to_string(r.left()) + " stray bytes after the last field";
        return std::nullopt;
    }
    return message;
}

}  // namespace kestrova
