#pragma once

// Who plays a network game: the players its host handed groups to, and the
// host's clock settings. They belong to the game (a save keeps them, so
// that any machine's save can be hosted again with the same seats) but not
// to the rules: no digest, dump or copy of the world holds them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

constexpr size_t max_seats = 8;
constexpr size_t max_seat_name_bytes = 32;
constexpr size_t token_hash_bytes = 32;
// How far the host may play ahead of its slowest player.
constexpr int32_t max_grant_window_days = 3650;
// The clock's orders (pause, speed, level) are allowed to player p by bit p.
constexpr uint16_t every_clock_player = 0x1FE;

// The SHA-256 hash of a seat's rejoin token: the token itself stays with
// its player, and no password is ever kept.
using TokenHash = std::array<uint8_t, token_hash_bytes>;

struct Seat {
    uint8_t player = 0;  // 1 to 8
    // As its player gave it: plain UTF-8, no control character.
    std::string name;
    // The groups it leads; the computer leads them while it is away.
    std::vector<uint8_t> groups;
    // None until a player first takes the seat.
    std::optional<TokenHash> token_hash;
    bool operator==(const Seat&) const = default;
};

struct SeatTable {
    // By rising player number.
    std::vector<Seat> seats;
    uint16_t clock_players = every_clock_player;
    int32_t window_days = 64;

    // A game played at one computer has none.
    bool empty() const { return seats.empty(); }
    Seat* seat_of(uint8_t player);
    const Seat* seat_of(uint8_t player) const;
    bool operator==(const SeatTable&) const = default;
};

// Whether the name is one a seat may hold.
bool seat_name_fits(std::string_view name);

// What is wrong with the table, or nothing when it is sound: one to eight
// seats of distinct players 1 to 8 in rising order, names that fit, no
// group led by two seats nor twice by one, only groups that is_group
// accepts (every group number when it is not given), clock players among
// 1 to 8 and a window of 1 to max_grant_window_days days.
std::optional<std::string> seat_table_fault(const SeatTable& table,
                                            const std::function<bool(uint8_t)>& is_group = {});

}  // namespace kestrova
