#pragma once

// The orders file: one order a line, the day it is given, who gives it, the
// order and its figures, as people and scripts write them and as
// kestrova-sim --export-orders writes a game's record. The manual's
// "Orders files" describes the format; this is its one reader and writer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/day.h"
#include "world/order.h"
#include "world/order_record.h"

namespace kestrova {

class World;

// A day as a file names it: a calendar date (2066-03-01), or a day count
// (@35100) exactly as the calendar counts its days.
struct OrderDay {
    bool by_count = false;
    int32_t year = 0, month = 1, day_of_month = 1;
    int32_t day_count = 0;
    bool operator==(const OrderDay&) const = default;
};

// One order of a file, with the line it was read from. A `refused=` mark
// (an export's refused orders) is kept, so that the file writes back as it
// was read; playing gives the order all the same.
struct FileOrder {
    size_t line = 0;
    OrderDay when;
    Order order;
    Refusal marked = Refusal::none;
    bool operator==(const FileOrder&) const = default;
};

// Why a line of the file is refused; line 0 speaks of the whole file.
struct OrdersError {
    size_t line = 0;
    std::string reason;
    bool operator==(const OrdersError&) const = default;
};

struct OrdersRead {
    std::vector<FileOrder> orders;
    std::vector<OrdersError> errors;  // empty when the file stands
};

// What a file may hold. A game's record keeps at most
// OrderRecord::capacity orders, so a file never holds more; a line holds
// an order with two texts written wholly escaped, a comment besides.
struct OrdersLimits {
    static constexpr size_t max_bytes = size_t(128) << 20;
    static constexpr size_t max_lines = size_t(4) * OrderRecord::capacity;
    static constexpr size_t max_orders = OrderRecord::capacity;
    static constexpr size_t max_line_bytes = 16384;
    // A text of an order, as read: above the longest a form gives (255
    // characters, at most 765 bytes of UTF-8) and far below the line.
    static constexpr size_t max_text_bytes = 1024;
    // The reader stops listing bad lines after this many.
    static constexpr size_t max_errors = 100;
};

// Reads the file's text. Every bad line is listed with its number and the
// reason (up to max_errors); a file that breaks a bound of the whole file
// is refused at the line where it does.
OrdersRead read_orders_text(std::string_view text);

// Reads at most max_bytes from the file ("-": standard input); false with
// the reason when it cannot be read or is larger.
bool read_orders_bytes(const std::string& path, std::string& text, std::string& error);

// An order of the file bound to its game day.
struct ScheduledOrder {
    int32_t day_count = 0;
    size_t line = 0;
    Order order;
};

// The orders in the order they are given: by day, and in the file's order
// within a day. A day before `first` (the run's first day) is refused with
// its line, as is a date too far for the calendar's count.
std::vector<ScheduledOrder> schedule_orders(const std::vector<FileOrder>& orders,
                                            const Calendar& first,
                                            std::vector<OrdersError>& errors);

// The game day that the date is, and the date that the game day is, for the
// calendar `now` (any day of the same game: the count and the date advance
// together, 365 days a year).
int64_t day_count_of(const Calendar& now, int32_t year, int32_t month, int32_t day_of_month);
OrderDay date_of(const Calendar& now, int32_t day_count);

// The file's first line; an export replaces only an empty file or one that
// begins with it.
inline constexpr std::string_view orders_header = "# Kestrova orders";
bool replaceable_by_orders(std::string_view start);

// Where an export's orders play from, as its header tells: a new game's
// start (kestrova-sim --seed N --orders FILE), or a start of the game's own
// that only its save keeps (a game begun at the load of an older save, or
// with other settings than a new game's), or not known.
enum class ExportedStart { new_game, own, unknown };

// The record's orders as a file: a header, then a line per order with its
// date on `world`'s calendar, the names of the countries, groups and
// politics it names (as they are in `world`) and a refused order's reason
// in comments. Reading it back and writing it again gives the same text.
std::string write_orders_text(const World& world, std::span<const RecordedOrder> orders,
                              ExportedStart start = ExportedStart::new_game);

// The orders of a file read back as a record's orders (their days bound
// to `now`), for writing again.
std::vector<RecordedOrder> as_recorded(const std::vector<FileOrder>& orders, const Calendar& now);

// One order's line without its comment ("2066-03-01 player1 buy 12 tank=5").
std::string order_line(const OrderDay& when, const Order& order, Refusal marked);

// The order's name in the file ("send_troops"), for any alternative.
std::string_view order_name(const Command& command);

}  // namespace kestrova
