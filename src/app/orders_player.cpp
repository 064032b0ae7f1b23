/*
 * Runs due orders from a schedule sorted by day, since the loop stops at the first later one.
 */
#include "app/orders_player.h"

#include "simulation/command.h"
#include "world/world.h"

namespace kestrova {

void OrdersFilePlayer::give_orders(World& world) {
    const std::vector<ScheduledOrder>& orders = *orders_;
    while (next_ < orders.size() && orders[next_].day_count <= world.today.day_count)
        execute(world, orders[next_++].order);
}

}  // namespace kestrova
