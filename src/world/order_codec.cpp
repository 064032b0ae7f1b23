/*
 * Turns a recorded order into bytes and back. Encoding writes the day, the giver, the refusal and
 * the command's index, then passes the command's fields to a Writer that appends to the caller's
 * vector. Decoding runs a Reader over the same sequence: it checks the refusal and the index
 * against their ranges, builds the alternative that index names and fills it through the same
 * field list. The Reader remembers its first fault, so the decoder can issue several reads in a
 * row and test for failure at the end. The caller's offset moves only once a whole order has been
 * read.
 */
#include "world/order_codec.h"

#include <bit>
#include <limits>
#include <type_traits>
#include <utility>

#include "world/text.h"

namespace kestrova {

namespace {

// Every command's fields, in their declared order, told to f one by one;
// the same list writes and reads, so the two cannot drift apart.
template <class C, class F>
void each_field(C& c, F& f) {
    using T = std::remove_const_t<C>;
    // Const is stripped from T so that the writer's const commands and the reader's mutable ones
    // take the same branch. The comma operator runs the calls from left to right, so each list is
    // the byte order: reordering one changes the format, and a field added to a struct listed here
    // must be added to its list too, as the assertion below only catches structs with no list.
    if constexpr (std::is_same_v<T, SendTroops>) {
        f(c.from), f(c.to), f(c.army);
    } else if constexpr (std::is_same_v<T, RetreatTroops>) {
        f(c.from), f(c.to);
    } else if constexpr (std::is_same_v<T, Buy>) {
        f(c.country), f(c.army);
    } else if constexpr (std::is_same_v<T, SetOrders>) {
        f(c.country), f(c.tax), f(c.climate_rainfall), f(c.climate_temperature);
    } else if constexpr (std::is_same_v<T, SetSpeed>) {
        f(c.pulses_per_day), f(c.extra_days_per_step);
    } else if constexpr (std::is_same_v<T, SetLevel>) {
        f(c.level);
    } else if constexpr (std::is_same_v<T, StartAs>) {
        f(c.group);
    } else if constexpr (std::is_same_v<T, AddGroup>) {
        f(c.country);
    } else if constexpr (std::is_same_v<T, DeleteGroup>) {
        f(c.group), f(c.country);
    } else if constexpr (std::is_same_v<T, AddPolitic>) {
        f(c.group);
    } else if constexpr (std::is_same_v<T, DeletePolitic>) {
        f(c.politic), f(c.group);
    } else if constexpr (std::is_same_v<T, SetRelation>) {
        f(c.politic), f(c.toward), f(c.relation);
    } else if constexpr (std::is_same_v<T, SetColour>) {
        f(c.group), f(c.colour);
    } else if constexpr (std::is_same_v<T, Paint>) {
        f(c.country), f(c.group);
    } else if constexpr (std::is_same_v<T, EditCountry>) {
        f(c.country), f(c.group), f(c.name), f(c.population), f(c.money), f(c.birth_rate),
            f(c.tech_level), f(c.pnb), f(c.access_sea), f(c.access_nukes), f(c.army);
    } else if constexpr (std::is_same_v<T, EditGroup>) {
        f(c.group), f(c.name), f(c.colour), f(c.politic), f(c.flag_file);
    } else if constexpr (std::is_same_v<T, EditPolitic>) {
        f(c.politic), f(c.name), f(c.repression), f(c.propaganda);
    } else if constexpr (std::is_same_v<T, SetLogResistance>) {
        f(c.on);
    } else if constexpr (std::is_same_v<T, SetPlayer>) {
        f(c.group), f(c.player);
    } else if constexpr (std::is_same_v<T, DefaultArmy>) {
        f(c.country);
    } else if constexpr (std::is_same_v<T, SetFlagFile>) {
        f(c.group), f(c.flag_file);
    } else {
        // The alternatives without fields.
        static_assert(std::is_empty_v<T>, "a command with fields needs its list here");
    }
}

// Shared by writer and reader; `auto&` binds to a const Army or a mutable one, and each field's
// own type picks the overload of f.
template <class F>
void each_army_field(auto& a, F& f) {
    f(a.infantry), f(a.tank), f(a.marine), f(a.airforce), f(a.missile), f(a.nuke), f(a.dca);
}

// Folds the sign into the lowest bit, so that small negative numbers stay short as well: 0, -1, 1,
// -2 become 0, 1, 2, 3. The shift is done unsigned because v may be negative; v >> 63 is all ones
// for a negative v and zero otherwise.
constexpr uint64_t zigzag(int64_t v) {
    return (uint64_t(v) << 1) ^ uint64_t(v >> 63);
}
// The inverse: ~(v & 1) + 1 is all ones for an odd v and zero for an even one. For 3 that gives 1
// xor all ones, which is -2.
constexpr int64_t unzigzag(uint64_t v) {
    return int64_t((v >> 1) ^ (~(v & 1) + 1));
}

// Appends to a vector it does not own, which must outlive it; what the vector already holds stays.
// The call operators let it serve as the f of each_field, the field's type choosing the encoding.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void unsigned_number(uint64_t v) {
        while (v >= 0x80) {
            // The cast keeps the low 7 bits plus the mark that more follow: 300 gives 0xAC here,
            // then 0x02 after the loop. Zero skips the loop and still takes one byte.
            out_.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        out_.push_back(uint8_t(v));
    }

    void operator()(uint8_t v) { out_.push_back(v); }
    void operator()(bool v) { out_.push_back(v ? 1 : 0); }
    void operator()(int16_t v) { unsigned_number(zigzag(v)); }
    void operator()(int32_t v) { unsigned_number(zigzag(v)); }
    void operator()(int64_t v) { unsigned_number(zigzag(v)); }
    void operator()(uint64_t v) { unsigned_number(v); }
    void operator()(float v) { fixed(std::bit_cast<uint32_t>(v), 4); }
    void operator()(double v) { fixed(std::bit_cast<uint64_t>(v), 8); }
    void operator()(const std::string& v) {
        // The length written is that of the cut text, so the reader's bound on lengths holds for
        // what is written here.
        const std::string_view text = bounded_text_view(v, max_order_text_bytes);
        unsigned_number(text.size());
        out_.insert(out_.end(), text.begin(), text.end());
    }
    void operator()(const Colour& v) { out_.insert(out_.end(), {v.red, v.green, v.blue, v.alpha}); }
    void operator()(const Army& v) { each_army_field(v, *this); }
    template <class T>
    void operator()(const std::optional<T>& v) {
        out_.push_back(v ? 1 : 0);
        if (v) (*this)(*v);
    }

private:
    void fixed(uint64_t bits, int bytes) {
        // Shifting rather than copying memory keeps the byte order the same on any machine: 1.0f,
        // bits 0x3F800000, is written 00 00 80 3F.
        for (int k = 0; k < bytes; ++k) out_.push_back(uint8_t(bits >> (8 * k)));
    }

    std::vector<uint8_t>& out_;
};

// Reads field after field; the first fault is kept with its byte's offset,
// and every read after it does nothing.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, size_t at) : bytes_(bytes), at_(at) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t at() const { return at_; }

    // Returns false so that a caller can report and leave in one statement. `where` is passed in
    // because at_ has often moved past the faulty byte by then.
    bool fail(size_t where, const std::string& what) {
        if (ok()) error_ = "at byte " + std::to_string(where) + ": " + what;
        return false;
    }

    bool byte(uint8_t& v, const char* what) {
        if (!ok()) return false;
        if (at_ >= bytes_.size()) return fail(at_, std::string("cut short before ") + what);
        v = bytes_[at_++];
        return true;
    }

    // v is written only on success; on failure it keeps its old value.
    bool unsigned_number(uint64_t& v, const char* what) {
        if (!ok()) return false;
        const size_t start = at_;
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (!byte(b, what)) return false;
            // The tenth byte holds the last bit of 64.
            if (shift == 63 && b > 1) return fail(start, std::string(what) + " exceeds 64 bits");
            value |= uint64_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                // A last group of zero adds nothing, so 0x80 0x00 is refused as a longer form of
                // 0, while a lone 0x00 is accepted.
                if (b == 0 && shift > 0)
                    return fail(start, std::string(what) + " is not in its shortest form");
                break;
            }
        }
        v = value;
        return true;
    }

    template <class T>
    bool signed_number(T& v, const char* what) {
        const size_t start = at_;
        uint64_t raw = 0;
        if (!unsigned_number(raw, what)) return false;
        const int64_t value = unzigzag(raw);
        // The limits come from the field's own type: 40000 is a sound int32_t, but is refused for
        // an int16_t, which ends at 32767. Without the test the cast below would change the value.
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return fail(start,
                        std::string(what) + " " + std::to_string(value) + " is outside its type");
        v = T(value);
        return true;
    }

    void operator()(uint8_t& v) { byte(v, "a byte"); }
    void operator()(bool& v) {
        const size_t start = at_;
        uint8_t b = 0;
        if (!byte(b, "a yes or no")) return;
        if (b > 1) fail(start, "a yes or no is " + std::to_string(b) + ", not 0 or 1");
        v = b == 1;
    }
    void operator()(int16_t& v) { signed_number(v, "a number"); }
    void operator()(int32_t& v) { signed_number(v, "a number"); }
    void operator()(int64_t& v) { signed_number(v, "a number"); }
    void operator()(uint64_t& v) { unsigned_number(v, "a number"); }
    void operator()(float& v) { v = std::bit_cast<float>(uint32_t(fixed(4))); }
    void operator()(double& v) { v = std::bit_cast<double>(fixed(8)); }
    void operator()(std::string& v) {
        const size_t start = at_;
        uint64_t length = 0;
        if (!unsigned_number(length, "a text's length")) return;
        // Checked before anything is assigned, so a huge stated length allocates nothing.
        if (length > max_order_text_bytes) {
            fail(start, "a text of " + std::to_string(length) + " bytes, more than " +
                            std::to_string(max_order_text_bytes));
            return;
        }
        // Reading the length succeeded, so at_ is at most the size and the subtraction cannot
        // wrap.
        if (bytes_.size() - at_ < length) {
            fail(at_, "cut short inside a text");
            return;
        }
        v.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size_t(length));
        at_ += size_t(length);
    }
    void operator()(Colour& v) {
        byte(v.red, "a colour"), byte(v.green, "a colour"), byte(v.blue, "a colour"),
            byte(v.alpha, "a colour");
    }
    void operator()(Army& v) { each_army_field(v, *this); }
    template <class T>
    void operator()(std::optional<T>& v) {
        const size_t start = at_;
        uint8_t present = 0;
        if (!byte(present, "a field's presence")) return;
        if (present > 1) {
            fail(start, "a field's presence is " + std::to_string(present) + ", not 0 or 1");
            return;
        }
        v.reset();
        // The value is created first, then read in place by the overload for T. If that read
        // fails, the half-filled value goes no further, as the decoder then returns nothing.
        if (present == 1) (*this)(v.emplace());
    }

private:
    uint64_t fixed(int count) {
        // Must come before the subtraction below: a start offset beyond the end makes the first
        // read fail, and the difference would then wrap.
        if (!ok()) return 0;
        if (bytes_.size() - at_ < size_t(count)) {
            fail(at_, "cut short inside a number");
            return 0;
        }
        uint64_t bits = 0;
        // Each byte is widened before the shift, since a double's last byte moves by 56 bits, more
        // than an int holds.
        for (int k = 0; k < count; ++k) bits |= uint64_t(bytes_[at_++]) << (8 * k);
        return bits;
    }

    std::span<const uint8_t> bytes_;
    size_t at_;
    std::string error_;
};

// Derived from the count, so a refusal appended to the enum is accepted here once refusal_count
// follows it.
constexpr uint8_t last_refusal = uint8_t(refusal_count - 1);

// The alternative of index `tag`, default-built, then read field by field.
template <size_t I = 0>
bool read_command(size_t tag, Reader& in, Command& out) {
    if constexpr (I < order_tag_count) {
        // Turns the run-time tag into the compile-time index emplace needs, one step at a time:
        // tag 5 passes 0 to 4 and builds a SetLevel.
        if (tag != I) return read_command<I + 1>(tag, in, out);
        auto& command = out.emplace<I>();
        each_field(command, in);
        return in.ok();
    } else {
        // Ends the recursion. No fault is noted in the reader here, so the tag's range has to be
        // checked before the call, as decode_order_at does.
        return false;
    }
}

// Adds up the texts' lengths, each as the writer cuts it.
struct TextBytes {
    size_t total = 0;
    void operator()(const std::string& v) {
        total += bounded_text_view(v, max_order_text_bytes).size();
    }
    // Takes the fields that are not texts; for a std::string the plain overload above wins over
    // the template.
    template <class T>
    void operator()(const T&) {}
};

}  // namespace

size_t order_text_bytes(const Command& command) {
    TextBytes count;
    std::visit([&](const auto& c) { each_field(c, count); }, command);
    return count.total;
}

// Player 1 setting level 2 on day 10, not refused, gives five bytes: 20 (10 in zigzag), 1, 0, 5
// (SetLevel's index), 2.
void encode_order(const RecordedOrder& order, std::vector<uint8_t>& out) {
    Writer w(out);
    w(int32_t(order.day_count));
    w(uint8_t(order.order.by.who));
    w(uint8_t(order.refusal));
    w(uint8_t(order.order.command.index()));
    std::visit([&](const auto& command) { each_field(command, w); }, order.order.command);
}

std::vector<uint8_t> encode_order(const RecordedOrder& order) {
    std::vector<uint8_t> out;
    encode_order(order, out);
    return out;
}

std::optional<RecordedOrder> decode_order_at(std::span<const uint8_t> bytes, size_t& at,
                                             std::string& error) {
    Reader in(bytes, at);
    RecordedOrder order;
    // The reads follow one another unchecked because a failed Reader ignores later ones; the test
    // of in.ok() further down catches a fault in any of them.
    in.signed_number(order.day_count, "the day");
    in(order.order.by.who);
    const size_t refusal_at = in.at();
    uint8_t refusal = 0;
    // The range is judged only if the byte was read, and reported at the offset saved before
    // reading it.
    if (in.byte(refusal, "the refusal") && refusal > last_refusal)
        in.fail(refusal_at, "the refusal " + std::to_string(refusal) + " is unknown");
    order.refusal = Refusal(refusal);
    const size_t tag_at = in.at();
    uint8_t tag = 0;
    if (in.byte(tag, "the order's kind") && tag >= order_tag_count)
        in.fail(tag_at, "the order's kind " + std::to_string(tag) + " is unknown");
    if (in.ok()) read_command(tag, in, order.order.command);
    if (!in.ok()) {
        error = in.error();
        return std::nullopt;
    }
    at = in.at();
    return order;
}

std::optional<RecordedOrder> decode_order(std::span<const uint8_t> bytes, std::string& error) {
    size_t at = 0;
    auto order = decode_order_at(bytes, at, error);
    // A failed decode has already set its own error; this one covers a sound order with something
    // after it.
    if (order && at != bytes.size()) {
        error = "at byte " + std::to_string(at) + ": " + std::to_string(bytes.size() - at) +
                " bytes follow the order";
        return std::nullopt;
    }
    return order;
}

}  // namespace kestrova
