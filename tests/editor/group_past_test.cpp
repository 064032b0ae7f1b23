// The editor's Delete renumbers the groups; the game's past must follow.
#include <gtest/gtest.h>

#include <string>

#include "../support/dated_event.h"
#include "../support/tiny_world.h"
#include "simulation/statistics_recorder.h"
#include "world/editing.h"
#include "world/important_events.h"

namespace kestrova {
namespace {

using testing::dated_event;
using testing::TinyWorld;

// Calm (0), Hawk (1) and Dove (2), a country each, a month of events and its
// figures recorded.
class PastWorld : public TinyWorld {
public:
    PastWorld() {
        add("Calmland", calm);
        add("Hawkland", hawk);
        add("Doveland", dove);
        add("Dovetown", dove);
        day& today = world.today;
        today.year = 2066;
        // Calm conquers from Hawk; Dove has a revolution and attacks Calm.
        today.add_event(dated_event(2066, 1, 3, EventKind::conquered, hawk, calm), "taken");
        today.add_event(dated_event(2066, 1, 4, EventKind::revolution, dove), "revolution");
        today.add_event(dated_event(2066, 1, 5, EventKind::attack, dove, calm), "attack");
        record_month(world.countries, world.groups, today);
    }
    const GroupStanding* standing(uint8_t group) const {
        for (const GroupStanding& g : world.today.statistics.monthly().back().groups)
            if (g.group == group) return &g;
        return nullptr;
    }
};

TEST(GroupPast, DeletingTheFirstGroupCreditsNoneOfItsPastToTheGroupMovedIntoItsSlot) {
    PastWorld w;
    const Chronicle& log = w.world.today.chronicle;
    ASSERT_EQ(delete_group(w.world, TinyWorld::calm), EditOutcome::done);
    // Dove now stands in slot 0: its revolution and its attack, never Calm's conquest.
    const std::vector<size_t> dove = important_events(log, 0, 10);
    ASSERT_EQ(dove.size(), 2u);
    EXPECT_EQ(log.text(dove[0]), "revolution");
    EXPECT_EQ(log.text(dove[1]), "attack");
    // The month's figures in slot 0 are Dove's two countries.
    ASSERT_TRUE(w.standing(0));
    EXPECT_EQ(w.standing(0)->countries, 2);
    EXPECT_EQ(w.standing(0)->revolutions, 1);
    EXPECT_EQ(w.standing(0)->conquests, 0);
}

}  // namespace
}  // namespace kestrova
