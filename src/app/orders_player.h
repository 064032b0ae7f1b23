#pragma once

#include <memory>
#include <vector>

#include "app/orders_text.h"
#include "app/scripted_player.h"

namespace kestrova {

// The player of an orders file: each day it gives the orders of that day
// (and any earlier one not yet given), in the file's order, through
// execute(). The schedule is read once and shared by every game, read only;
// each game's player keeps only its place in it.
class OrdersFilePlayer : public ScriptedPlayer {
public:
    explicit OrdersFilePlayer(std::shared_ptr<const std::vector<ScheduledOrder>> orders)
        : orders_(std::move(orders)) {}
    void give_orders(World& world) override;

private:
    std::shared_ptr<const std::vector<ScheduledOrder>> orders_;
    size_t next_ = 0;
};

}  // namespace kestrova
