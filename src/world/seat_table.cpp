/*
 * Finds a seat by scanning for its player number, and judges whether a whole table is sound. The
 * fault check goes from the table's own fields to its seats in order, passes each name through
 * seat_name_fits and returns the first fault it meets as text, changing nothing.
 */
#include "world/seat_table.h"

#include <bitset>

#include "world/text.h"

namespace kestrova {

Seat* SeatTable::seat_of(uint8_t player) {
    for (Seat& s : seats)
        if (s.player == player) return &s;
    return nullptr;
}

const Seat* SeatTable::seat_of(uint8_t player) const {
    for (const Seat& s : seats)
        if (s.player == player) return &s;
    return nullptr;
}

bool seat_name_fits(std::string_view name) {
    if (name.size() > max_seat_name_bytes || first_invalid_utf8(name) != std::string_view::npos)
        return false;
    for (const char c : name) {
        // Where char is signed, a byte such as 0xC3 would be negative without the cast, fall below
        // 0x20 and get an accented letter refused.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

std::optional<std::string> seat_table_fault(const SeatTable& table,
                                            const std::function<bool(uint8_t)>& is_group) {
    if (table.seats.empty() || table.seats.size() > max_seats)
        return "it holds " + std::to_string(table.seats.size()) + " seats, not 1 to " +
               std::to_string(max_seats);
    // Bits 1 to 8 make 0x1FE, so a mask of 1 (bit 0) or 512 (bit 9) is refused; 0 passes.
    if ((table.clock_players & ~every_clock_player) != 0)
        return "its clock players " + std::to_string(table.clock_players) +
               " name a player outside 1 to 8";
    if (table.window_days < 1 || table.window_days > max_grant_window_days)
        return "its window of " + std::to_string(table.window_days) + " days is outside 1.." +
               std::to_string(max_grant_window_days);
    // One bit for each value of a uint8_t, so led[g] stays in range even before is_group has
    // judged g.
    std::bitset<256> led;
    int previous = 0;
    for (const Seat& s : table.seats) {
        const std::string which = "seat of player " + std::to_string(s.player);
        if (s.player < 1 || s.player > max_seats)
            return "a seat's player " + std::to_string(s.player) + " is not a player 1 to 8";
        // Equal numbers fail too, so players 1, 3, 3 stop at the second 3.
        if (s.player <= previous)
            return "the " + which + " comes after player " + std::to_string(previous) +
                   "'s: the seats are not in rising order of distinct players";
        previous = s.player;
        if (!seat_name_fits(s.name))
            return "the " + which + " has a name that is not plain UTF-8 text of at most " +
                   std::to_string(max_seat_name_bytes) + " bytes";
        for (const uint8_t g : s.groups) {
            if (led[g])
                return "the " + which + " leads group " + std::to_string(g) +
                       ", which another seat or this one leads already";
            if (is_group && !is_group(g))
                return "the " + which + " leads group " + std::to_string(g) +
                       ", which is not one of the game's groups";
            led[g] = true;
        }
    }
    return std::nullopt;
}

}  // namespace kestrova
