#include "app/scripted_run.h"

#include <utility>

#include "simulation/command.h"

namespace kestrova {

ScriptedRun::ScriptedRun(HeadlessGame& game, std::vector<ScheduledOrder> orders)
    : game_(game), orders_(std::move(orders)) {}

void ScriptedRun::give_due() {
    World& world = game_.world;
    // An order before today (a file scheduled against another start) is
    // given at once rather than never.
    while (next_ < orders_.size() && orders_[next_].day_count <= world.today.day_count) {
        const ScheduledOrder& due = orders_[next_++];
        const CommandResult result = execute(world, due.order);
        if (!result.ok() && on_refused) on_refused(due, result.refusal);
    }
}

int64_t ScriptedRun::play(int64_t days) {
    int64_t played = 0;
    while (played < days && !game_.ended()) {
        give_due();
        game_.play_day();
        ++played;
    }
    return played;
}

}  // namespace kestrova
