/*
 * Reads a player's script from a file, writes recorded orders out as one, and puts parsed orders
 * on the day counts of a given calendar, sorted by day.
 */
#include "app/net_script.h"

#include <algorithm>

namespace kestrova {

bool read_player_script(const std::string& path, std::vector<FileOrder>& orders,
                        std::string& error) {
    std::string text;
    if (!read_orders_bytes(path, text, error)) return false;
    OrdersRead read = read_orders_text(text);
    // One bad line refuses the whole script: orders stays untouched, and error gets a "path:line:
    // reason" for each, parted by newlines.
    if (!read.errors.empty()) {
        error.clear();
        for (const OrdersError& e : read.errors)
            error += (error.empty() ? "" : "\n") + path + ":" + std::to_string(e.line) + ": " +
                     e.reason;
        return false;
    }
    orders = std::move(read.orders);
    return true;
}

std::string player_script_text(const std::vector<RecordedOrder>& orders) {
    std::string text = "# a player's script\n";
    for (const RecordedOrder& o : orders) {
        OrderDay when;
        when.by_count = true;
        when.day_count = o.day_count;
        text += order_line(when, o.order, Refusal::none) + "\n";
    }
    return text;
}

std::vector<RecordedOrder> player_script_days(const std::vector<FileOrder>& orders,
                                              const Calendar& now) {
    std::vector<RecordedOrder> days = as_recorded(orders, now);
    // A plain sort could swap two orders of one day, and the later may rest on the earlier.
    std::stable_sort(days.begin(), days.end(), [](const RecordedOrder& a, const RecordedOrder& b) {
        return a.day_count < b.day_count;
    });
    return days;
}

}  // namespace kestrova
