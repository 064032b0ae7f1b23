#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrova {

// Four characters packed big-end first, so 'mprc' reads as it is written.
constexpr uint32_t four_cc(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

struct Rect {
    float left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const Rect&) const = default;
};

// A window message: a code and named fields. The core only builds them; the
// desktop delivers them.
class Message {
public:
    // Raw bytes, kept apart from text: saved games carry packed arrays and
    // whole flattened messages in them.
    using Bytes = std::vector<uint8_t>;
    using Field =
        std::variant<int8_t, int32_t, Rect, std::string, int64_t, uint64_t, float, double, Bytes>;

    explicit Message(uint32_t what = 0) : what(what) {}

    void add_rect(const std::string& name, Rect r) { fields[name] = r; }
    void add_int32(const std::string& name, int32_t v) { fields[name] = v; }
    void add_int8(const std::string& name, int8_t v) { fields[name] = v; }
    void add_string(const std::string& name, std::string v) { fields[name] = std::move(v); }
    void add_int64(const std::string& name, int64_t v) { fields[name] = v; }
    void add_uint64(const std::string& name, uint64_t v) { fields[name] = v; }
    void add_float(const std::string& name, float v) { fields[name] = v; }
    void add_double(const std::string& name, double v) { fields[name] = v; }
    void add_bytes(const std::string& name, Bytes v) { fields[name] = std::move(v); }

    template <class T>
    std::optional<T> find(const std::string& name) const {
        auto it = fields.find(name);
        if (it == fields.end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }

    uint32_t what;
    std::map<std::string, Field> fields;
};

// 'mprc' as its four characters; codes that are not printable show in hex.
std::string code_text(uint32_t code);
// The message in one readable line: its code, then every field with its
// name, type and value, e.g. "'mprc' { zone: rect(0, 0, 1159, 739) }"; byte
// strings show only their length, "bytes(12)".
std::string message_line(const Message& message);

}  // namespace kestrova
