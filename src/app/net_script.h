#pragma once

// A headless player's scripted orders: each given when the player's game
// reaches its day (the host then stamps the day it takes effect on).

#include <string>
#include <vector>

#include "app/orders_text.h"
#include "world/day.h"
#include "world/order_record.h"

namespace kestrova {

// The file's orders, in the orders text format (orders_text.h) that
// kestrova-sim --orders reads; false with the reason (every bad line with
// its number) when the file cannot be read or is not sound.
bool read_player_script(const std::string& path, std::vector<FileOrder>& orders,
                        std::string& error);

// The orders as a player's script, each on its day count (`@35100`), for
// a player whose game's calendar is not known when the script is written.
std::string player_script_text(const std::vector<RecordedOrder>& orders);

// The orders on the days of the game whose calendar `now` is (any day of
// it), in the order they are given: by day, in the file's order within one.
std::vector<RecordedOrder> player_script_days(const std::vector<FileOrder>& orders,
                                              const Calendar& now);

}  // namespace kestrova
