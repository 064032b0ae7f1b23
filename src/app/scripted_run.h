#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/headless_game.h"
#include "app/orders_text.h"

namespace kestrova {

// A game played with orders given on their days, as a replay gives a
// record's: before each day, every order due that day, in turn, through
// execute(); then the day, one at a time whatever the speed (the clock's
// speed and pause are the game's state, set only by orders). The run
// starts from the game as it stands: the start after the warp, or a
// loaded game.
class ScriptedRun {
public:
    ScriptedRun(HeadlessGame& game, std::vector<ScheduledOrder> orders);

    // Plays up to `days` days, each after its orders; fewer once the game
    // has ended. Returns the days played.
    int64_t play(int64_t days);
    // Gives the orders due today and plays no day: the run's last day.
    void give_due();
    // The orders whose day the run has not reached.
    std::span<const ScheduledOrder> left() const { return std::span(orders_).subspan(next_); }

    // Told of each order that execute() refused, with the refusal.
    std::function<void(const ScheduledOrder&, Refusal)> on_refused;

private:
    HeadlessGame& game_;
    std::vector<ScheduledOrder> orders_;
    size_t next_ = 0;
};

}  // namespace kestrova
