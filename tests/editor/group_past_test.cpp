// The editor's Delete renumbers the groups; the game's past must follow them:
// the log's events, the statistics and the month's tally say the same of
// each group, by name and colour, before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/dated_event.h"
#include "../support/tiny_world.h"
#include "simulation/statistics_recorder.h"
#include "world/editing.h"
#include "world/important_events.h"

namespace kestrova {
namespace {

// The selection the editor's windows start with.
const Selection shown;

using testing::dated_event;
using testing::TinyWorld;

// Calm (0), Hawk (1), Dove (2) and Owl (3), Dove with two countries; a month
// of events and its figures recorded, then some of the next month's events.
class PastWorld : public TinyWorld {
public:
    enum : uint8_t { owl = 3 };

    PastWorld() {
        world.add_group(0, "Owl Group", owl, {90, 60, 30, 0}, calm, "");
        world.today.last_group = owl;
        add("Calmland", calm);
        add("Hawkland", hawk);
        add("Doveland", dove);
        add("Dovetown", dove);
        add("Owlland", owl);
        day& today = world.today;
        today.year = 2066;
        // Calm conquers from Hawk; Dove has a revolution and attacks Calm.
        event(dated_event(2066, 1, 3, EventKind::conquered, hawk, calm), "Calm takes Hawkland");
        event(dated_event(2066, 1, 4, EventKind::revolution, dove), "Doveland revolts");
        event(dated_event(2066, 1, 5, EventKind::attack, dove, calm), "Dove attacks Calm");
        event(dated_event(2066, 1, 6, EventKind::attack, owl, hawk), "Owl attacks Hawk");
        record_month(world.countries, world.groups, today);
        today.month = 2;
        event(dated_event(2066, 2, 1, EventKind::conquered, owl, calm), "Calm takes Owlland");
        event(dated_event(2066, 2, 2, EventKind::revolution, hawk), "Hawkland revolts");
    }

    void event(const Event& e, const std::string& text) { world.today.add_event(e, text); }

    // How the past shows a group: its name and colour, or "nobody".
    std::string look(GroupRef g) const {
        const auto l = group_look(world, g);
        if (!l) return g == no_index ? "-" : "nobody";
        return std::string(l->name) + "#" + std::to_string(l->colour.red) + "," +
               std::to_string(l->colour.green) + "," + std::to_string(l->colour.blue);
    }

    // Everything the past says of the groups, by name: equal lines, the
    // same past.
    std::vector<std::string> past() const {
        const day& today = world.today;
        std::vector<std::string> lines;
        const Chronicle& log = today.chronicle;
        for (size_t i = 0; i < log.size(); ++i)
            lines.push_back(std::string(log.text(i)) + ": " + look(log.entry(i).event.group) +
                            " / " + look(log.entry(i).event.other_group));
        for (const MonthFigures& row : today.statistics.monthly())
            for (const GroupStanding& g : row.groups)
                lines.push_back(std::to_string(row.month) + " " + look(g.group) + " countries " +
                                std::to_string(g.countries) + " conquests " +
                                std::to_string(g.conquests) + " battles " +
                                std::to_string(g.battles) + " revolutions " +
                                std::to_string(g.revolutions));
        const EventTally& tally = today.month_tally;
        for (int g = 0; g < 256; ++g)
            if (tally.names_group(GroupRef(g)))
                lines.push_back("tally " + look(GroupRef(g)) + " " +
                                std::to_string(tally.conquests[size_t(g)]) + " " +
                                std::to_string(tally.revolutions[size_t(g)]));
        for (const EventTally::Retired& r : tally.retired)
            lines.push_back("tally " + look(r.group) + " " + std::to_string(r.conquests) + " " +
                            std::to_string(r.revolutions));
        std::sort(lines.begin() + std::ptrdiff_t(log.size()), lines.end());
        return lines;
    }

    // The texts of the events that matter to the group in that slot.
    std::vector<std::string> important_to(uint8_t slot) const {
        std::vector<std::string> texts;
        for (size_t i : important_events(world.today.chronicle, slot, 100))
            texts.emplace_back(world.today.chronicle.text(i));
        return texts;
    }

    const GroupStanding* standing(GroupRef group) const {
        for (const GroupStanding& g : world.today.statistics.monthly().back().groups)
            if (g.group == group) return &g;
        return nullptr;
    }
};

TEST(GroupPast, DeletingTheFirstGroupCreditsNoneOfItsPastToTheGroupMovedIntoItsSlot) {
    PastWorld w;
    const std::vector<std::string> owls = w.important_to(PastWorld::owl);
    ASSERT_EQ(owls, (std::vector<std::string>{"Calm takes Owlland", "Owl attacks Hawk"}));
    ASSERT_EQ(delete_group(w.world, TinyWorld::calm, shown.selected_country), EditOutcome::done);
    // Owl now stands in slot 0: its own events, none of Calm's.
    EXPECT_EQ(w.important_to(0), owls);
    // The month's figures in slot 0 are Owl's; Calm's stay Calm's.
    ASSERT_TRUE(w.standing(0));
    EXPECT_EQ(w.standing(0)->countries, 1);
    EXPECT_EQ(w.standing(0)->battles, 1);
    EXPECT_EQ(w.standing(0)->conquests, 0);
    ASSERT_EQ(w.world.today.retired_groups.size(), 1u);
    EXPECT_EQ(w.world.today.retired_groups[0], (RetiredGroup{"Calm Group", {200, 200, 200, 0}}));
    const GroupStanding* calm = w.standing(retired_group_base);
    ASSERT_TRUE(calm);
    EXPECT_EQ(calm->countries, 1);
    EXPECT_EQ(calm->conquests, 1);
    EXPECT_EQ(calm->battles, 1);
    EXPECT_EQ(w.world.today.groups_renumbered, 1u);
}

// Each case deletes the slots in turn; after each the past reads the same.
struct Deletions {
    const char* name;
    std::vector<uint8_t> slots;
    size_t retired;  // groups kept for their past at the end
};

class GroupPastDeletions : public ::testing::TestWithParam<Deletions> {};

TEST_P(GroupPastDeletions, EveryGroupKeepsItsOwnPast) {
    const Deletions& k = GetParam();
    PastWorld w;
    for (const uint8_t d : k.slots) {
        SCOPED_TRACE("deleting " + std::to_string(d));
        const std::vector<std::string> before = w.past();
        ASSERT_EQ(delete_group(w.world, d, shown.selected_country), EditOutcome::done);
        EXPECT_EQ(w.past(), before);
    }
    EXPECT_EQ(w.world.today.retired_groups.size(), k.retired);
    EXPECT_EQ(w.world.today.groups_renumbered, k.slots.size());
    // The month goes on: its row holds the deleted groups' counts under their names.
    const std::vector<std::string> before = w.past();
    record_month(w.world.countries, w.world.groups, w.world.today);
    std::vector<std::string> row;
    for (const GroupStanding& g : w.world.today.statistics.monthly().back().groups)
        if (g.conquests != 0 || g.revolutions != 0)
            row.push_back("tally " + w.look(g.group) + " " + std::to_string(g.conquests) + " " +
                          std::to_string(g.revolutions));
    std::vector<std::string> tally;
    for (const std::string& line : before)
        if (line.rfind("tally ", 0) == 0) tally.push_back(line);
    std::sort(row.begin(), row.end());
    EXPECT_EQ(row, tally);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupPastDeletions,
                         ::testing::Values(Deletions{"middle", {1}, 1}, Deletions{"first", {0}, 1},
                                           Deletions{"last", {3}, 1},
                                           Deletions{"from_the_end_then_the_first", {3, 2, 0}, 3},
                                           Deletions{"first_again_and_again", {0, 0, 0}, 3},
                                           Deletions{"middle_then_the_moved_one", {1, 1}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupPast, AGroupAddedInTheFreedSlotStartsWithoutAPast) {
    PastWorld w;
    ASSERT_EQ(delete_group(w.world, TinyWorld::hawk, shown.selected_country), EditOutcome::done);
    const std::vector<std::string> before = w.past();
    ASSERT_EQ(add_group(w.world, shown.selected_country), EditOutcome::done);
    ASSERT_EQ(w.world.today.last_group, PastWorld::owl);
    EXPECT_EQ(w.world.groups[PastWorld::owl]->name, "New Group");
    EXPECT_TRUE(w.important_to(PastWorld::owl).empty());
    EXPECT_FALSE(w.world.today.statistics.names_group(PastWorld::owl));
    EXPECT_FALSE(w.world.today.month_tally.names_group(PastWorld::owl));
    EXPECT_EQ(w.past(), before);
    // Its own past starts now and stays its own once it goes too.
    w.event(dated_event(2066, 2, 9, EventKind::revolution, PastWorld::owl), "New revolts");
    const std::vector<std::string> with_new = w.past();
    ASSERT_EQ(delete_group(w.world, PastWorld::owl, shown.selected_country), EditOutcome::done);
    EXPECT_EQ(w.past(), with_new);
    EXPECT_EQ(w.world.today.retired_groups.back().name, "New Group");
}

TEST(GroupPast, AGroupWithoutAPastLeavesNoRetiredGroup) {
    PastWorld w;
    ASSERT_EQ(add_group(w.world, shown.selected_country), EditOutcome::done);
    ASSERT_EQ(delete_group(w.world, 4, shown.selected_country), EditOutcome::done);
    EXPECT_TRUE(w.world.today.retired_groups.empty());
    EXPECT_EQ(w.world.today.groups_renumbered, 1u);
}

TEST(GroupPast, WhenNoMoreGroupsCanBeKeptTheDeletedPastIsNobodysNeverAnothers) {
    PastWorld w;
    w.world.today.retired_groups.resize(max_retired_groups, RetiredGroup{"Old", {}});
    const std::vector<std::string> owls = w.important_to(PastWorld::owl);
    ASSERT_EQ(delete_group(w.world, TinyWorld::calm, shown.selected_country), EditOutcome::done);
    EXPECT_EQ(w.world.today.retired_groups.size(), max_retired_groups);
    EXPECT_EQ(w.important_to(0), owls);
    const Chronicle& log = w.world.today.chronicle;
    EXPECT_EQ(log.entry(0).event.other_group, no_index);  // Calm's conquest
    for (const MonthFigures& row : w.world.today.statistics.monthly())
        for (const GroupStanding& g : row.groups) EXPECT_LT(g.group, retired_group_base);
    EXPECT_EQ(w.standing(0)->countries, 1);
    EXPECT_TRUE(w.world.today.month_tally.retired.empty());
}

TEST(GroupPast, TheLookOfAGroupIsItsSlotsOrItsRetiredOnes) {
    PastWorld w;
    w.world.today.retired_groups.push_back({"Gone", {1, 2, 3, 0}});
    EXPECT_EQ(w.look(TinyWorld::hawk), "Hawk Group#200,0,0");
    EXPECT_EQ(w.look(retired_group_base), "Gone#1,2,3");
    EXPECT_EQ(w.look(retired_group_base + 1), "nobody");
    EXPECT_EQ(w.look(40), "nobody");
    EXPECT_FALSE(group_look(w.world, no_index));
    EXPECT_FALSE(group_look(w.world, GroupRef(65535)));
}

}  // namespace
}  // namespace kestrova
