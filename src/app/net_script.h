#pragma once

// A headless player's scripted orders: each given when the player's game
// reaches its day (the host then stamps the day it takes effect on).

#include <string>
#include <vector>

#include "world/order_record.h"

namespace kestrova {

// The file's orders, in the order of their days; false with the reason when
// the file cannot be read or is not sound. The file holds the orders in
// their binary form (world/order_codec.h), one after the other, each with
// the day it is given on.
bool read_player_script(const std::string& path, std::vector<RecordedOrder>& orders,
                        std::string& error);

}  // namespace kestrova
