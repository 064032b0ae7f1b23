/*
 * Turns messages into length-prefixed frames and back, and refuses malformed input on the way in.
 * Encoding writes a kind byte and the fields behind a four-byte length. Received bytes go through
 * FrameReader::feed(), which checks frame headers against the limit for their kind as they arrive,
 * and next() then decodes one complete frame at a time. Decoding runs on a reader that keeps its
 * first error, so field code can read on and the result is judged once at the end. Writing and
 * reading must handle the fields in the same order, since nothing on the wire names them.
 */
#include "net/net_message.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "world/order_codec.h"
#include "world/text.h"

namespace kestrova::net {

namespace {

// The kinds on the wire: the alternative's index in NetMessage, plus one,
// so that a zero byte names nothing.
constexpr uint8_t kind_count = uint8_t(std::variant_size_v<NetMessage>);
template <class T, size_t I = 0>
constexpr uint8_t kind_of() {
    // The search walks the variant from index 0. A type that is not in NetMessage runs past the
    // last alternative and does not compile. Reordering the alternatives changes the kinds on the
    // wire.
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, NetMessage>>)
        return uint8_t(I + 1);
    else
        return kind_of<T, I + 1>();
}

class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u32(uint32_t v) {
        // The low byte goes first whatever the machine's own byte order: 0x01020304 is written as
        // 04 03 02 01.
        for (int k = 0; k < 4; ++k) out_.push_back(uint8_t(v >> (8 * k)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u64(uint64_t v) {
        for (int k = 0; k < 8; ++k) out_.push_back(uint8_t(v >> (8 * k)));
    }
    void bytes(std::span<const uint8_t> b) {
        // The length goes ahead of the data, so an empty span still takes four bytes.
        u32(uint32_t(b.size()));
        out_.insert(out_.end(), b.begin(), b.end());
    }
    void text(const std::string& t) {
        bytes(std::span(reinterpret_cast<const uint8_t*>(t.data()), t.size()));
    }
    template <size_t N>
    void fixed(const std::array<uint8_t, N>& a) {
        // No length is written, because the array's size is part of the type on both ends.
        out_.insert(out_.end(), a.begin(), a.end());
    }
    void order(const RecordedOrder& o) { encode_order(o, out_); }

private:
    Bytes& out_;
};

// Reads fields from one message body and remembers the first failure. After it, reads return zeros
// or empty values and do not advance, so callers need ok() before they judge or use a value.
class Reader8 {
public:
    explicit Reader8(std::span<const uint8_t> in) : in_(in) {}

    bool ok() const { return error.empty(); }
    // True once the whole body has been used; decode_message() relies on it to refuse extra bytes.
    bool done() const { return at_ == in_.size(); }

    uint8_t u8(const char* what) {
        if (!need(1, what)) return 0;
        return in_[at_++];
    }
    uint32_t u32(const char* what) {
        if (!need(4, what)) return 0;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= uint32_t(in_[at_++]) << (8 * k);
        return v;
    }
    int32_t i32(const char* what) { return int32_t(u32(what)); }
    uint64_t u64(const char* what) {
        if (!need(8, what)) return 0;
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v |= uint64_t(in_[at_++]) << (8 * k);
        return v;
    }
    // A length, refused above max before anything is taken for it.
    size_t length(size_t max, const char* what) {
        // The bound is tested before callers reserve or copy, so a length announced by the sender
        // cannot by itself cause a large allocation.
        const uint32_t n = u32(what);
        if (!ok()) return 0;
        if (n > max) {
            fail(std::string(what) + " holds " + std::to_string(n) + ", above its bound of " +
                 std::to_string(max));
            return 0;
        }
        return n;
    }
    Bytes bytes(size_t max, const char* what) {
        const size_t n = length(max, what);
        // If length() failed, n is 0 and need() returns false because of the stored error, so no
        // second test is needed here.
        if (!need(n, what)) return {};
        Bytes b(in_.begin() + ptrdiff_t(at_), in_.begin() + ptrdiff_t(at_ + n));
        at_ += n;
        return b;
    }
    // A text shown to players or compared: plain UTF-8 within its bound.
    std::string text(size_t max, const char* what) {
        const size_t n = length(max, what);
        if (!need(n, what)) return {};
        std::string t(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        // The position has already moved on, but the failure stops later reads and the whole
        // message is dropped.
        if (!plain_text(t, max)) fail(std::string(what) + " is not plain UTF-8 text");
        return t;
    }
    template <size_t N>
    std::array<uint8_t, N> fixed(const char* what) {
        std::array<uint8_t, N> a{};
        if (!need(N, what)) return a;
        std::memcpy(a.data(), in_.data() + at_, N);
        at_ += N;
        return a;
    }
    RecordedOrder order(const char* what) {
        if (!ok()) return {};
        std::string why;
        // An order's size is not known beforehand, so at_ is handed to the decoder; nothing else
        // here moves it past the order.
        auto o = decode_order_at(in_, at_, why);
        if (!o) {
            fail(std::string(what) + ": " + why);
            return {};
        }
        return *o;
    }
    void fail(std::string why) {
        // Later failures are often results of the first, so the first reason is the one kept.
        if (error.empty()) error = std::move(why);
    }

    std::string error;

private:
    bool need(size_t n, const char* what) {
        if (!ok()) return false;
        // at_ never exceeds the size, so this subtraction cannot wrap, whereas at_ + n might for a
        // huge n.
        if (in_.size() - at_ < n) {
            fail(std::string("the message ends inside ") + what);
            return false;
        }
        return true;
    }

    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// One overload is needed for each alternative of NetMessage, or the visit in encode_message() does
// not compile. A field added here has to be added at the same place in read_fields().
void write_fields(Writer& w, const Hello& m) {
    w.text(m.version), w.text(m.name), w.u8(m.group);
    // An optional field is a presence byte of 0 or 1, followed by the value if there is one.
    w.u8(m.token ? 1 : 0);
    if (m.token) w.fixed(*m.token);
}
void write_fields(Writer& w, const Response& m) { w.fixed(m.mac); }
void write_fields(Writer& w, const GiveOrder& m) {
    w.u32(m.sequence);
    // The order codec works on recorded orders, so a player's order travels with day 0 and no
    // refusal. The reading side insists on exactly these.
    w.order(RecordedOrder{0, m.order, Refusal::none});
}
void write_fields(Writer& w, const Digests& m) {
    w.i32(m.first_day), w.u32(uint32_t(m.digests.size()));
    for (const uint64_t d : m.digests) w.u64(d);
}
void write_fields(Writer& w, const Chat& m) { w.text(m.text); }
void write_fields(Writer& w, const Diverged& m) { w.i32(m.day), w.bytes(m.save); }
void write_fields(Writer& w, const Challenge& m) { w.fixed(m.nonce); }
void write_fields(Writer& w, const Welcome& m) {
    w.u8(m.player), w.fixed(m.token), w.text(m.version), w.bytes(m.save);
}
void write_fields(Writer& w, const Refused& m) { w.text(m.reason); }
void write_fields(Writer& w, const Grant& m) {
    w.i32(m.up_to), w.u32(uint32_t(m.orders.size()));
    for (const RecordedOrder& o : m.orders) w.order(o);
    w.i32(m.first_digest_day), w.u32(uint32_t(m.digests.size()));
    for (const uint64_t d : m.digests) w.u64(d);
}
void write_fields(Writer& w, const Halt& m) { w.i32(m.day), w.text(m.reason); }
void write_fields(Writer& w, const ChatLine& m) { w.u8(m.player), w.text(m.name), w.text(m.text); }
void write_fields(Writer& w, const Players& m) {
    // The count is a single byte, and the reader accepts no more than max_players entries.
    w.u8(uint8_t(m.players.size()));
    for (const PlayerEntry& p : m.players)
        w.u8(p.player), w.text(p.name), w.u8(uint8_t(p.state)), w.i32(p.delay_days);
}
void write_fields(Writer& w, const End& m) { w.i32(m.day); }
void write_fields(Writer& w, const Seats& m) {
    w.u32(m.table.clock_players), w.i32(m.table.window_days);
    w.u8(uint8_t(m.table.seats.size()));
    for (const Seat& s : m.table.seats) {
        w.u8(s.player), w.text(s.name), w.u8(uint8_t(s.groups.size()));
        for (const uint8_t g : s.groups) w.u8(g);
        // The hash follows the same presence-byte scheme as the token in Hello.
        w.u8(s.token_hash ? 1 : 0);
        if (s.token_hash) w.fixed(*s.token_hash);
    }
}

// Seats are written from the seat table's types but read with this protocol's name bound and
// player range. If the two sets of limits drifted apart, a valid table could be refused on
// arrival.
static_assert(max_seat_name_bytes == max_name_bytes && max_seats == max_players);

void write_fields(Writer& w, const TakeGroup& m) { w.u8(m.group); }
void write_fields(Writer& w, const Lobby& m) {
    w.u8(uint8_t(m.seats.size()));
    for (const LobbySeat& s : m.seats) w.u8(s.group), w.u8(s.player);
    w.u32(m.clock_players);
    w.u8(m.started ? 1 : 0);
}

// Whether every floating figure of the order is a number: a NaN or an
// infinity would play alike on every machine, yet nothing the rules hold
// should become one from a message.
bool finite_figures(const Command& command) {
    const auto finite = [](double v) { return std::isfinite(v); };
    // An absent tax holds no figure and passes.
    if (const auto* c = std::get_if<SetOrders>(&command)) return !c->tax || finite(*c->tax);
    if (const auto* c = std::get_if<EditCountry>(&command))
        return finite(c->birth_rate) && finite(c->tech_level);
    if (const auto* c = std::get_if<EditPolitic>(&command))
        return finite(c->repression) && finite(c->propaganda);
    // Other commands pass without a look, so a new command with a floating field needs its own
    // branch above.
    return true;
}

uint8_t player_number(Reader8& r, const char* what) {
    const uint8_t p = r.u8(what);
    // A failed read also yields 0; testing ok() first keeps the message about missing bytes from
    // being taken for a wrong player number.
    if (r.ok() && (p < 1 || p > max_players))
        r.fail(std::string(what) + " is " + std::to_string(p) + ", not a player 1 to 8");
    return p;
}

std::vector<uint64_t> read_digests(Reader8& r) {
    const size_t n = r.length(max_digests, "the number of digests");
    std::vector<uint64_t> d;
    if (!r.ok()) return d;
    // n is within max_digests here, which bounds the memory reserved before the digests themselves
    // are read.
    d.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) d.push_back(r.u64("a digest"));
    return d;
}

// Reads the fields of one kind in the order write_fields() wrote them. After a failure it may
// still return a partly filled message, so the caller must test the reader before using it.
std::optional<NetMessage> read_fields(Reader8& r, uint8_t kind) {
    switch (kind) {
        case kind_of<Hello>(): {
            Hello m;
            m.version = r.text(max_version_bytes, "the version");
            m.name = r.text(max_name_bytes, "the name");
            // An empty string counts as plain text, so text() lets it through and the name needs
            // this test of its own.
            if (r.ok() && m.name.empty()) r.fail("the name is empty");
            m.group = r.u8("the group");
            const uint8_t has = r.u8("the token's presence");
            // Values above 1 are refused rather than read as true, which leaves one valid encoding
            // for each state.
            if (r.ok() && has > 1) r.fail("the token's presence is neither 0 nor 1");
            if (has == 1) m.token = r.fixed<token_bytes>("the token");
            return m;
        }
        case kind_of<Response>(): return Response{r.fixed<mac_bytes>("the response")};
        case kind_of<GiveOrder>(): {
            GiveOrder m;
            m.sequence = r.u32("the sequence");
            const RecordedOrder o = r.order("the order");
            if (r.ok() && (o.day_count != 0 || o.refused()))
                r.fail("the order carries a day or a refusal: only the host stamps those");
            if (r.ok() && !finite_figures(o.order.command))
                r.fail("the order holds a figure that is not a number");
            m.order = o.order;
            return m;
        }
        case kind_of<Digests>(): {
            Digests m;
            m.first_day = r.i32("the first day");
            if (r.ok() && m.first_day < 0) r.fail("the first day is negative");
            m.digests = read_digests(r);
            return m;
        }
        case kind_of<Chat>(): return Chat{r.text(max_chat_bytes, "the chat line")};
        case kind_of<Diverged>(): {
            Diverged m;
            m.day = r.i32("the day");
            m.save = r.bytes(max_save_bytes, "the save");
            return m;
        }
        case kind_of<Challenge>(): return Challenge{r.fixed<nonce_bytes>("the nonce")};
        case kind_of<Welcome>(): {
            Welcome m;
            m.player = player_number(r, "the player");
            m.token = r.fixed<token_bytes>("the token");
            m.version = r.text(max_version_bytes, "the version");
            m.save = r.bytes(max_save_bytes, "the save");
            return m;
        }
        case kind_of<Refused>(): return Refused{r.text(max_reason_bytes, "the reason")};
        case kind_of<Grant>(): {
            Grant m;
            m.up_to = r.i32("the granted day");
            const size_t n = r.length(max_grant_orders, "the number of orders");
            for (size_t i = 0; i < n && r.ok(); ++i) {
                m.orders.push_back(r.order("an order"));
                const RecordedOrder& o = m.orders.back();
                // order() returns an empty order on failure, so ok() comes first here too. A giver
                // must be a player or the editor.
                if (r.ok() && (o.refused() || o.day_count < 0 || (!o.order.by.is_player() && !o.order.by.is_editor())))
                    r.fail("an order carries a refusal, a day before the first or no giver");
            }
            m.first_digest_day = r.i32("the first digest's day");
            m.digests = read_digests(r);
            // The last digest may be for the granted day at most: with up_to 120 and a start of
            // 101, 20 digests give 121 and pass, 21 give 122 and fail. A grant without digests may
            // start at up_to + 1, as the host's catch_up() does. The sums are 64-bit to avoid
            // overflow.
            if (r.ok() && (m.first_digest_day < 0 ||
                           int64_t(m.first_digest_day) + int64_t(m.digests.size()) >
                               int64_t(m.up_to) + 1))
                r.fail("the digests lie outside the grant");
            return m;
        }
        case kind_of<Halt>(): {
            Halt m;
            m.day = r.i32("the day");
            m.reason = r.text(max_reason_bytes, "the reason");
            return m;
        }
        case kind_of<ChatLine>(): {
            ChatLine m;
            m.player = player_number(r, "the player");
            m.name = r.text(max_name_bytes, "the name");
            m.text = r.text(max_chat_bytes, "the chat line");
            return m;
        }
        case kind_of<Players>(): {
            Players m;
            const uint8_t n = r.u8("the number of players");
            // The failure also ends the loop below before its first turn, since its condition
            // tests ok().
            if (r.ok() && n > max_players) r.fail("more than 8 players");
            for (size_t i = 0; i < n && r.ok(); ++i) {
                PlayerEntry p;
                p.player = player_number(r, "a player");
                p.name = r.text(max_name_bytes, "a name");
                const uint8_t state = r.u8("a state");
                // PlayerState::dropped is taken as the highest state, so a state added after it
                // would be refused until this test changes.
                if (r.ok() && state > uint8_t(PlayerState::dropped)) r.fail("a state out of range");
                p.state = PlayerState(state);
                p.delay_days = r.i32("a delay");
                m.players.push_back(std::move(p));
            }
            return m;
        }
        case kind_of<End>(): return End{r.i32("the day")};
        case kind_of<Seats>(): {
            Seats m;
            const uint32_t clock = r.u32("the clock players");
            // The range is tested on the full 32 bits, before the cast. Afterwards 0x10002 would
            // have shrunk to 2 and looked valid.
            if (r.ok() && clock > every_clock_player) r.fail("the clock players are out of range");
            m.table.clock_players = uint16_t(clock);
            m.table.window_days = r.i32("the window");
            const uint8_t n = r.u8("the number of seats");
            if (r.ok() && n > max_seats) r.fail("more than 8 seats");
            for (size_t i = 0; i < n && r.ok(); ++i) {
                Seat s;
                s.player = player_number(r, "a seat's player");
                s.name = r.text(max_name_bytes, "a seat's name");
                const uint8_t groups = r.u8("a seat's number of groups");
                for (size_t k = 0; k < groups && r.ok(); ++k) s.groups.push_back(r.u8("a group"));
                const uint8_t has = r.u8("the hash's presence");
                if (r.ok() && has > 1) r.fail("the hash's presence is neither 0 nor 1");
                if (has == 1) s.token_hash = r.fixed<token_hash_bytes>("a token's hash");
                m.table.seats.push_back(std::move(s));
            }
            // Rules that span several seats are left to seat_table_fault(), which is run on a
            // completely read table.
            if (r.ok())
                if (const auto fault = seat_table_fault(m.table))
                    r.fail("the seats table: " + *fault);
            return m;
        }
        case kind_of<TakeGroup>(): return TakeGroup{r.u8("the group")};
        case kind_of<Lobby>(): {
            Lobby m;
            const uint8_t n = r.u8("the number of seats");
            if (r.ok() && n > max_players) r.fail("more than 8 seats");
            for (size_t i = 0; i < n && r.ok(); ++i) {
                LobbySeat s;
                s.group = r.u8("a seat's group");
                s.player = r.u8("a seat's player");
                // Unlike player_number(), this accepts 0, because a group in the lobby need not
                // belong to one of the players 1 to 8.
                if (r.ok() && s.player > max_players)
                    r.fail("a seat's player is " + std::to_string(s.player) + ", not 0 to 8");
                // Comparing with all earlier seats is cheap, as there are at most max_players of
                // them.
                for (const LobbySeat& before : m.seats)
                    if (r.ok() && before.group == s.group) r.fail("a group handed out twice");
                m.seats.push_back(s);
            }
            // Mask 0x1FE covers bits 1 to 8, so both 0x001 and 0x200 are refused. The test again
            // comes before the value is narrowed.
            const uint32_t clock = r.u32("the clock's players");
            // Bit 0 would name player 0, the computer.
            if (r.ok() && (clock & ~uint32_t(0x1FE)) != 0)
                r.fail("the clock's players name no player 1 to 8");
            m.clock_players = uint16_t(clock);
            const uint8_t started = r.u8("the start");
            if (r.ok() && started > 1) r.fail("the start is neither 0 nor 1");
            m.started = started == 1;
            return m;
        }
        default: return std::nullopt;
    }
}

bool read_by(Reader reader, uint8_t kind) {
    // These ranges follow the order of the alternatives in NetMessage. A type inserted between two
    // ends of a range joins that side without notice, while one placed after Seats has to be named
    // here, as TakeGroup and Lobby are.
    const bool from_player =
        (kind >= kind_of<Hello>() && kind <= kind_of<Diverged>()) || kind == kind_of<TakeGroup>();
    const bool from_host = (kind >= kind_of<Challenge>() && kind <= kind_of<Seats>()) ||
                           kind == kind_of<Lobby>();
    return reader == Reader::host ? from_player : from_host;
}

}  // namespace

// Accepts valid UTF-8 of at most max_bytes bytes, not characters, without control characters; tabs
// and line breaks are refused as well. An empty text passes.
bool plain_text(std::string_view text, size_t max_bytes) {
    if (text.size() > max_bytes || first_invalid_utf8(text) != std::string_view::npos) return false;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20, so
        // non-ASCII text would be refused without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

// Gives the largest length a frame of this kind may announce, counting the kind byte. A result of
// 0 means that this end does not take the kind, and callers use it as that test.
size_t frame_limit(Reader reader, uint8_t kind) {
    if (kind == 0 || kind > kind_count || !read_by(reader, kind)) return 0;
    // The extra 256 bytes leave room for the fields that travel beside the save.
    if (kind == kind_of<Diverged>() || kind == kind_of<Welcome>()) return max_save_bytes + 256;
    // This is 256 MiB, against 1 MiB for the host's remaining kinds below.
    if (kind == kind_of<Grant>()) return size_t(256) << 20;
    return reader == Reader::host ? max_player_frame_bytes : size_t(1) << 20;
}

Bytes encode_message(const NetMessage& message) {
    // Four bytes are held open for the length, which is known once the fields are written.
    Bytes out(4, 0);
    Writer w(out);
    w.u8(uint8_t(message.index() + 1));
    std::visit([&](const auto& m) { write_fields(w, m); }, message);
    // The length counts the kind byte and the fields but not itself: an End message has 1 + 4
    // bytes, so its frame starts with 05 00 00 00.
    const auto length = uint32_t(out.size() - 4);
    for (int k = 0; k < 4; ++k) out[size_t(k)] = uint8_t(length >> (8 * k));
    return out;
}

// Takes a frame's body without the four length bytes, so the kind comes first. On nullopt, error
// holds the reason.
std::optional<NetMessage> decode_message(Reader reader, std::span<const uint8_t> body,
                                         std::string& error) {
    if (body.empty()) {
        error = "an empty message";
        return std::nullopt;
    }
    const uint8_t kind = body[0];
    if (frame_limit(reader, kind) == 0) {
        error = "a message of kind " + std::to_string(kind) + ", which this end never takes";
        return std::nullopt;
    }
    if (body.size() > frame_limit(reader, kind)) {
        error = "a message of kind " + std::to_string(kind) + " above its bound";
        return std::nullopt;
    }
    Reader8 r(body.subspan(1));
    auto message = read_fields(r, kind);
    // Leftover bytes mean that the two ends disagree about the fields, even if each single read
    // succeeded.
    if (r.ok() && !r.done()) r.fail("bytes are left after the message's fields");
    if (!r.ok() || !message) {
        error = "a message of kind " + std::to_string(kind) + ": " + r.error;
        return std::nullopt;
    }
    return message;
}

// Moves checked_ over complete frames whose headers pass. It stops at the first incomplete one,
// whose header is looked at again on the next feed. checked_ therefore stays at a frame's start
// and does not fall behind start_.
bool FrameReader::check_header() {
    // Every frame whose header is in is checked before its body is kept.
    while (checked_ + frame_header_bytes <= buffer_.size()) {
        uint32_t length = 0;
        for (size_t k = 0; k < 4; ++k) length |= uint32_t(buffer_[checked_ + k]) << (8 * k);
        const uint8_t kind = buffer_[checked_ + 4];
        const size_t limit = frame_limit(reader_, kind);
        if (limit == 0) {
            error_ = "a message of kind " + std::to_string(kind) + ", which this end never takes";
            return false;
        }
        // A length of 0 would leave no room for the kind byte, which belongs to the body.
        if (length == 0 || length > limit) {
            error_ = "a message of kind " + std::to_string(kind) + " announces " +
                     std::to_string(length) + " bytes, above its bound of " +
                     std::to_string(limit);
            return false;
        }
        if (buffer_.size() - checked_ < 4 + size_t(length)) break;
        checked_ += 4 + size_t(length);
    }
    return true;
}

// Appends bytes in pieces of any size; a frame may be split anywhere, even inside its header. Once
// the reader has failed, further calls repeat the first error and take nothing.
bool FrameReader::feed(std::span<const uint8_t> bytes, std::string& error) {
    if (failed()) {
        error = error_;
        return false;
    }
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        checked_ -= start_;
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    // A bad header drops the whole buffer, including earlier complete frames that next() has not
    // handed out yet.
    if (!check_header()) {
        error = error_;
        buffer_.clear();
        return false;
    }
    return true;
}

// Hands out the oldest complete frame as a message. It returns nullopt both when more bytes are
// needed and after a failure, so the caller tells these apart with failed().
std::optional<NetMessage> FrameReader::next() {
    if (failed() || buffer_.size() - start_ < frame_header_bytes) return std::nullopt;
    uint32_t length = 0;
    for (size_t k = 0; k < 4; ++k) length |= uint32_t(buffer_[start_ + k]) << (8 * k);
    if (buffer_.size() - start_ < 4 + size_t(length)) return std::nullopt;
    // The body is a view into buffer_, so it has to be decoded before the buffer is cleared or
    // shifted below.
    const auto body = std::span(buffer_).subspan(start_ + 4, length);
    std::string why;
    auto message = decode_message(reader_, body, why);
    start_ += 4 + size_t(length);
    if (start_ == buffer_.size()) {
        buffer_.clear();
        // With everything consumed, both offsets return to 0 together with the buffer.
        checked_ = start_ = 0;
    } else if (start_ > (size_t(1) << 20)) {
        // Used bytes are removed once they exceed 1 MiB, because erasing after every small frame
        // would move the rest of the buffer each time. checked_ shifts by the same amount to keep
        // pointing at the same frame.
        buffer_.erase(buffer_.begin(), buffer_.begin() + ptrdiff_t(start_));
        checked_ -= start_;
        start_ = 0;
    }
    if (!message) {
        // A body that does not decode ends the stream for good: the stored error makes later calls
        // to feed() fail, and frames still waiting are dropped.
        error_ = why;
        buffer_.clear();
        checked_ = start_ = 0;
    }
    return message;
}

}  // namespace kestrova::net
