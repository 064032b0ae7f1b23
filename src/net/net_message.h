#pragma once

// The messages of a network game, as bytes on the wire and as values. Every
// byte read from a socket is untrusted: a frame's length is checked against
// its kind's bound before anything is buffered, every field is checked, and
// a message that is not sound is refused with a reason (the connection that
// sent it is then closed; the others play on).
//
// A frame is: length (uint32, little-endian, counting what follows), kind
// (one byte), the kind's fields. Fields are fixed-width little-endian
// integers; a text or a byte string is a uint32 length and its bytes; an
// order is the order codec's bytes (world/order_codec.h), which delimit
// themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "world/order_record.h"
#include "world/seat_table.h"

namespace kestrova::net {

// Bounds of what a message may hold.
constexpr size_t nonce_bytes = 32;
constexpr size_t mac_bytes = 32;
constexpr size_t token_bytes = 32;
constexpr size_t max_version_bytes = 64;
constexpr size_t max_name_bytes = 32;
constexpr size_t max_chat_bytes = 200;
constexpr size_t max_reason_bytes = 1024;
constexpr size_t max_digests = 4096;
constexpr size_t max_grant_orders = OrderRecord::capacity;
constexpr size_t max_players = 8;
// A saved game, whole (world/game_archive.h's bound on a save file).
constexpr size_t max_save_bytes = size_t(192) << 20;
// What a player may send: every kind but a diverged state fits in this.
constexpr size_t max_player_frame_bytes = size_t(64) << 10;
constexpr size_t frame_header_bytes = 5;

using Bytes = std::vector<uint8_t>;
using Nonce = std::array<uint8_t, nonce_bytes>;
using Mac = std::array<uint8_t, mac_bytes>;
using Token = std::array<uint8_t, token_bytes>;

// Player to host.
struct Hello {
    std::string version;  // the build's version and commit
    std::string name;
    uint8_t group = 255;  // the group asked for, 255 for any
    std::optional<Token> token;  // back into a seat held before
    bool operator==(const Hello&) const = default;
};
struct Response {
    Mac mac{};  // HMAC-SHA256 of the challenge's nonce, keyed by the password's hash
    bool operator==(const Response&) const = default;
};
struct GiveOrder {
    uint32_t sequence = 0;
    Order order;  // its giver is the host's to set: the sender's seat
    bool operator==(const GiveOrder&) const = default;
};
// The state's digest at the end of each day from first_day on: digests[i]
// is that of the day that ended with day_count first_day + i.
struct Digests {
    int32_t first_day = 0;
    std::vector<uint64_t> digests;
    bool operator==(const Digests&) const = default;
};
struct Chat {
    std::string text;
    bool operator==(const Chat&) const = default;
};
// A player found its state differs from the host's at the end of a day:
// its save of that day, for the host to name the first difference.
struct Diverged {
    int32_t day = 0;
    Bytes save;
    bool operator==(const Diverged&) const = default;
};

// Host to player.
struct Challenge {
    Nonce nonce{};
    bool operator==(const Challenge&) const = default;
};
struct Welcome {
    uint8_t player = 0;
    Token token{};
    std::string version;
    Bytes save;  // the game as the host holds it; the grants that follow go on from it
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    std::string reason;
    bool operator==(const Refused&) const = default;
};
// Every machine may play while its day_count is below up_to. The orders
// stamped since the last grant, in the order every machine gives them;
// the host's digests of the days it played since the last grant.
struct Grant {
    int32_t up_to = 0;
    std::vector<RecordedOrder> orders;
    int32_t first_digest_day = 0;
    std::vector<uint64_t> digests;
    bool operator==(const Grant&) const = default;
};
struct Halt {
    int32_t day = 0;
    std::string reason;
    bool operator==(const Halt&) const = default;
};
struct ChatLine {
    uint8_t player = 0;
    std::string name, text;
    bool operator==(const ChatLine&) const = default;
};
enum class PlayerState : uint8_t { playing, lagging, dropped };
struct PlayerEntry {
    uint8_t player = 0;
    std::string name;
    PlayerState state = PlayerState::playing;
    int32_t delay_days = 0;
    bool operator==(const PlayerEntry&) const = default;
};
struct Players {
    std::vector<PlayerEntry> players;
    bool operator==(const Players&) const = default;
};
// The game is over at this day: play up to it and stop.
struct End {
    int32_t day = 0;
    bool operator==(const End&) const = default;
};
// Who sits where, as the host's save would keep it, sent whenever a seat is
// taken: a player's own save of the game (the host gone) can then be hosted
// again, every player back in their seat by their token. Only the tokens'
// hashes travel.
struct Seats {
    SeatTable table;
    bool operator==(const Seats&) const = default;
};

// Player to host, before the game begins: the seat of this group, or 255
// to leave the seat held.
struct TakeGroup {
    uint8_t group = 255;
    bool operator==(const TakeGroup&) const = default;
};
// Host to player: the groups handed out and who took each (player 0 while
// nobody has); which players may give the clock's orders (bit p for player
// p); whether the game has begun.
struct LobbySeat {
    uint8_t group = 0;
    uint8_t player = 0;
    bool operator==(const LobbySeat&) const = default;
};
struct Lobby {
    std::vector<LobbySeat> seats;
    uint16_t clock_players = 0;
    bool started = false;
    bool operator==(const Lobby&) const = default;
};

// A kind's byte on the wire is its index here plus one: a new kind goes at
// the end, and read_by in net_message.cpp says which end sends it.
using NetMessage = std::variant<Hello, Response, GiveOrder, Digests, Chat, Diverged, Challenge,
                                Welcome, Refused, Grant, Halt, ChatLine, Players, End, Seats,
                                TakeGroup, Lobby>;

// Which end reads: a host reads only what players send, a player only what
// the host sends. A kind from the wrong end is refused.
enum class Reader { host, player };

// The largest frame (what follows the length) of the kind a reader takes;
// 0 for a kind it never takes.
size_t frame_limit(Reader reader, uint8_t kind);

// The whole frame, length first.
Bytes encode_message(const NetMessage& message);

// One frame's body (kind and fields, without the length); the reason in
// error when it is not one sound message of a kind the reader takes.
std::optional<NetMessage> decode_message(Reader reader, std::span<const uint8_t> body,
                                         std::string& error);

// Gathers the bytes of a stream into frames, refusing a length over its
// kind's bound as soon as the header is in, before the body is buffered.
class FrameReader {
public:
    explicit FrameReader(Reader reader) : reader_(reader) {}

    // Takes bytes from the stream (a socket's read, a chunk at a time: the
    // buffer holds at most a checked frame and one chunk); false, with the
    // reason, once the stream is refused (what follows is then ignored).
    bool feed(std::span<const uint8_t> bytes, std::string& error);
    // The next whole message, if one is in; nothing otherwise. A message
    // that does not decode fails the stream (failed() and the reason).
    std::optional<NetMessage> next();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
private:
    bool check_header();

    Reader reader_;
    Bytes buffer_;
    size_t start_ = 0;    // where the first frame not yet taken begins
    size_t checked_ = 0;  // frames up to here have had their headers checked
    std::string error_;
};

// A text fit to show a player: valid UTF-8 without control characters,
// at most max_bytes; false otherwise.
bool plain_text(std::string_view text, size_t max_bytes);

}  // namespace kestrova::net
