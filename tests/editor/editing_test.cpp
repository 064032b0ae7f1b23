/*
 * Tests adding and deleting groups and politics through the editor's functions, on a newly built
 * default world in each test. Slots are numbered without gaps, so a deletion moves the last entry
 * into the freed slot, and whatever named either index has to be rewritten. The tests therefore
 * plant the deleted and the last index in countries, groups, relation tables and logged events,
 * call the function, then look up where those indices went. They also check that a refused call
 * leaves the counts as they were, and that new entries start clean.
 */
#include "world/editing.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/dated_event.h"
#include "../support/tiny_world.h"
#include "world/default_world.h"

namespace kestrova {
namespace {

using testing::FakeServices;

// The default world: groups 0..9, politics 0..6, countries 2..158.
class DefaultWorld {
public:
    // The world keeps a pointer to this object's own services member, so a DefaultWorld has to
    // stay where it was built.
    DefaultWorld() {
        world.today.services = &services;
        build_default_world(world);
    }
    // These accessors dereference the slot unchecked. An unused slot can be empty, as group 64 is
    // below, so the index must name a filled one.
    Country& country(int i) { return *world.countries[i]; }
    Group& group(int i) { return *world.groups[i]; }
    Politic& politic(int i) { return *world.politics[i]; }

    // Declared before world, so it is destroyed after it and the pointer held in today stays valid
    // throughout the world's destruction.
    FakeServices services;
    World world;
    // What the editor's windows would have selected.
    Selection shown;
};

// Checks the owner, the origin and the attacker of the countries in use against the inclusive
// range of groups. An index left at the old last group after a deletion fails here, and the trace
// names the country.
void expect_group_indices_in_use(const World& world) {
    const day& t = world.today;
    for (int i = t.first_country; i <= t.last_country; ++i) {
        const Country& c = *world.countries[i];
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.group, t.first_group);
        EXPECT_LE(c.group, t.last_group);
        EXPECT_GE(c.origin_group, t.first_group);
        EXPECT_LE(c.origin_group, t.last_group);
        EXPECT_GE(c.attacker_group, t.first_group);
        EXPECT_LE(c.attacker_group, t.last_group);
    }
}

TEST(AddGroup, BuildsTheNewGroupAndGivesItTheSelectedCountry) {
    DefaultWorld w;
    day& today = w.world.today;
    w.shown.selected_country = 30;
    // Read before the call, to show that adding a group changes the selected country's owner but
    // not its origin.
    const uint8_t origin = w.country(30).origin_group;

    ASSERT_EQ(add_group(w.world, w.shown.selected_country), EditOutcome::done);

    EXPECT_EQ(today.last_group, 10);
    const Group& g = w.group(10);
    EXPECT_EQ(g.name, "New Group");
    EXPECT_EQ(g.id, 10);
    EXPECT_EQ(g.player, 0);
    EXPECT_EQ(g.politic, 0);
    // The inner parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(g.colour, (Colour{0, 255, 0, 0}));
    EXPECT_EQ(g.flag_file, "");
    EXPECT_EQ(w.country(30).group, 10);
    EXPECT_EQ(w.country(30).origin_group, origin);
    EXPECT_EQ(today.owner_index.owners(w.world.countries, today)[30], 10);
}

TEST(AddGroup, StopsAtTheEditorsHighestIndex) {
    DefaultWorld w;
    day& today = w.world.today;
    while (today.last_group < 62) ASSERT_EQ(add_group(w.world, w.shown.selected_country), EditOutcome::done);
    // The loop stops at 62, so this call fills slot 63, the last one allowed; the next call must
    // be refused.
    EXPECT_EQ(add_group(w.world, w.shown.selected_country), EditOutcome::done);
    EXPECT_EQ(today.last_group, 63);

    // Moves the country out of the newest group first, so that a refused call which still
    // reassigned it would show up as something other than 5.
    w.country(w.shown.selected_country).set_group(5);
    EXPECT_EQ(add_group(w.world, w.shown.selected_country), EditOutcome::at_limit);
    EXPECT_EQ(today.last_group, 63);
    EXPECT_FALSE(w.world.groups[64]);
    EXPECT_EQ(w.country(w.shown.selected_country).group, 5);
}

// Three countries hold the deleted index d and the last index 9 in their
// three group fields; "after_d" and "after_last" are where the shuffle sends
// them.
struct GroupDeletion {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    uint8_t d;
    uint8_t after_d;
    uint8_t after_last;
};

class DeleteGroup : public ::testing::TestWithParam<GroupDeletion> {};

TEST_P(DeleteGroup, MovesTheLastGroupIntoTheSlotAndEveryIndexFollows) {
    const GroupDeletion& k = GetParam();
    DefaultWorld w;
    day& today = w.world.today;
    // Names and politic are copied before the call, because the deletion replaces what the slot
    // holds.
    const std::string last_name = w.group(9).name;
    const std::string d_name = w.group(k.d).name;
    const uint8_t last_politic = w.group(9).politic;

    Country& a = w.country(40);
    Country& b = w.country(41);
    Country& bystander = w.country(42);
    // The two countries carry opposite patterns, so that each of the three fields is tried with
    // both the deleted index and the last one.
    a.set_group(k.d);
    a.origin_group = 9;
    a.attacker_group = k.d;
    b.set_group(9);
    b.origin_group = k.d;
    b.attacker_group = 9;
    // The bystander's group must be neither d nor 9, so that any change to it is an error.
    const uint8_t untouched = k.d == 5 ? 6 : 5;
    bystander.set_group(untouched);
    bystander.origin_group = untouched;
    bystander.attacker_group = untouched;
    w.shown.selected_country = 50;

    ASSERT_EQ(delete_group(w.world, k.d, w.shown.selected_country), EditOutcome::done);

    EXPECT_EQ(today.last_group, 8);
    EXPECT_EQ(w.group(k.d).id, k.d);
    // With d = 9 nothing moves: slot 9 falls outside the range in use but still holds its old
    // group.
    EXPECT_EQ(w.group(k.d).name, k.d == 9 ? d_name : last_name);
    if (k.d != 9) {
        EXPECT_EQ(w.group(k.d).politic, last_politic);
    }

    EXPECT_EQ(a.group, k.after_d);
    EXPECT_EQ(a.attacker_group, k.after_d);
    EXPECT_EQ(a.origin_group, k.after_last);
    EXPECT_EQ(b.group, k.after_last);
    EXPECT_EQ(b.attacker_group, k.after_last);
    EXPECT_EQ(b.origin_group, k.after_d);
    EXPECT_EQ(bystander.group, untouched);
    EXPECT_EQ(bystander.origin_group, untouched);
    EXPECT_EQ(bystander.attacker_group, untouched);

    EXPECT_EQ(w.country(50).group, 0);
    EXPECT_EQ(today.owner_index.owners(w.world.countries, today)[41], k.after_last);
    expect_group_indices_in_use(w.world);
}

// Deleting 4 moves group 9 into slot 4, so 9 becomes 4, while the countries of 4 fall to group 0.
// Deleting 0 sends both to 0, since the former group 9 now stands there. Deleting 9 makes both
// indices the same one, which falls to 0.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteGroup,
                         ::testing::Values(GroupDeletion{"middle", 4, 0, 4},
                                           GroupDeletion{"first", 0, 0, 0},
                                           GroupDeletion{"last", 9, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteGroupLimits, RefusesTheLastGroupAndIndicesNotInUse) {
    DefaultWorld w;
    day& today = w.world.today;
    // Index 10 is one past the last group and 255 is the largest a byte can hold. Both give
    // at_limit, whereas deleting the only group left gives last_one.
    EXPECT_EQ(delete_group(w.world, 10, w.shown.selected_country), EditOutcome::at_limit);
    EXPECT_EQ(delete_group(w.world, 255, w.shown.selected_country), EditOutcome::at_limit);
    EXPECT_EQ(today.last_group, 9);

    while (today.last_group > today.first_group)
        ASSERT_EQ(delete_group(w.world, today.last_group, w.shown.selected_country), EditOutcome::done);
    EXPECT_EQ(delete_group(w.world, 0, w.shown.selected_country), EditOutcome::last_one);
    EXPECT_EQ(today.last_group, 0);
    expect_group_indices_in_use(w.world);
}

TEST(DeleteGroupLimits, RepeatedDeletionsNeverLeaveAnIndexBehind) {
    DefaultWorld w;
    day& today = w.world.today;
    // Every country remembers a liberator and an attacker far from its owner.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        // The two formulas spread the ten groups differently over the countries: country 13 gets
        // origin 3 and attacker 1.
        w.country(i).origin_group = uint8_t(i % 10);
        w.country(i).attacker_group = uint8_t((i * 7) % 10);
    }
    // The last index before each step is 9, 8, 7, 6 and 5, so each deletion is of a lower slot and
    // has to move a group.
    for (uint8_t d : {3, 7, 0, 5, 2}) {
        SCOPED_TRACE(int(d));
        ASSERT_EQ(delete_group(w.world, d, w.shown.selected_country), EditOutcome::done);
        expect_group_indices_in_use(w.world);
    }
    EXPECT_EQ(today.last_group, 4);
}

TEST(AddPolitic, BuildsACleanPoliticForTheSelectedGroup) {
    DefaultWorld w;
    day& today = w.world.today;
    w.shown.selected_group = 3;
    ASSERT_EQ(add_politic(w.world, w.shown.selected_group), EditOutcome::done);
    EXPECT_EQ(today.last_politic, 7);
    EXPECT_EQ(w.politic(7).name, "New Politic");
    EXPECT_EQ(w.politic(7).id, 7);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(w.politic(7).relations[i], 0) << i;
    EXPECT_EQ(w.group(3).politic, 7);
}

TEST(AddPolitic, StopsAtTheEditorsHighestIndex) {
    DefaultWorld w;
    day& today = w.world.today;
    // Slot 64 holds the politic of the sea's placeholder group.
    const std::string sea = w.politic(64).name;
    while (today.last_politic < 62) ASSERT_EQ(add_politic(w.world, w.shown.selected_group), EditOutcome::done);
    EXPECT_EQ(add_politic(w.world, w.shown.selected_group), EditOutcome::done);
    EXPECT_EQ(today.last_politic, 63);
    // Set to 2 so that a refused call which still handed the group a new politic would be noticed.
    w.group(w.shown.selected_group).politic = 2;
    EXPECT_EQ(add_politic(w.world, w.shown.selected_group), EditOutcome::at_limit);
    EXPECT_EQ(today.last_politic, 63);
    EXPECT_EQ(w.politic(64).name, sea);
    EXPECT_EQ(w.group(w.shown.selected_group).politic, 2);
}

struct PoliticDeletion {
    const char* name;
    uint8_t d;
};

class DeletePolitic : public ::testing::TestWithParam<PoliticDeletion> {};

// Politics 0..6; politic 1 is the observer whose attitudes must keep their
// meaning; groups 2 and 5 follow d, group 6 the last politic 6.
TEST_P(DeletePolitic, MovesTheLastPoliticAndKeepsEveryRelationsMeaning) {
    const uint8_t d = GetParam().d;
    DefaultWorld w;
    day& today = w.world.today;
    // The observer must be neither the deleted politic nor the last one, or its own row would be
    // removed or moved.
    const uint8_t observer = d == 1 ? 3 : 1;
    const std::string last_name = w.politic(6).name;

    Politic& watcher = w.politic(observer);
    watcher.relations[d] = ennemy_relation;
    // The watcher's entries for d and 6 differ, so the move is visible: entry d must turn from
    // hostile to neutral. With d = 6 both lines write the same entry, and the condition keeps it
    // hostile.
    watcher.relations[6] = d == 6 ? ennemy_relation : neutral_relation;
    // A politic's view of itself sits at its own index, so it has to move with it: with d = 2,
    // entry 6 of the moved row must end up in entry 2.
    w.politic(6).relations[6] = neutral_relation;  // toward itself
    w.politic(6).relations[observer] = ennemy_relation;
    w.politic(6).repression = 42;
    w.group(2).politic = d;
    w.group(5).politic = d;
    w.group(6).politic = 6;
    if (d == 6) w.group(6).politic = d;
    w.shown.selected_group = 8;
    // The log's events name politics d, the last one, another and none.
    const uint8_t other = 3;
    // The cast gives the braced list a single element type, which the loop needs.
    for (const uint8_t p : {d, uint8_t(6), other, no_index}) {
        Event e = testing::dated_event(2066, 1, 2, EventKind::politic_destroyed, 2);
        e.politic = p;
        today.chronicle.record(e, "");
    }

    ASSERT_EQ(delete_politic(w.world, d, w.shown.selected_group), EditOutcome::done);

    // The deleted politic's events name none (it is not kept), the moved
    // one's its new slot.
    const auto logged = [&](size_t i) { return today.chronicle.entry(i).event.politic; };
    ASSERT_EQ(today.chronicle.size(), 4u);
    EXPECT_EQ(logged(0), no_index);
    // With d = 6 the second event names the deleted politic as well, so it too must end up naming
    // none.
    EXPECT_EQ(logged(1), d == 6 ? no_index : d);
    EXPECT_EQ(logged(2), other);
    EXPECT_EQ(logged(3), no_index);

    EXPECT_EQ(today.last_politic, 5);
    // Groups that followed the deleted politic, and the selected group, end with politic 0. With d
    // = 0 that slot now holds the former politic 6.
    EXPECT_EQ(w.group(2).politic, 0);
    EXPECT_EQ(w.group(5).politic, 0);
    EXPECT_EQ(w.group(8).politic, 0);
    if (d != 6) {
        EXPECT_EQ(w.politic(d).id, d);
        EXPECT_EQ(w.politic(d).name, last_name);
        EXPECT_EQ(w.politic(d).repression, 42);
        EXPECT_EQ(w.group(6).politic, d);
        // The observer's entry d now speaks of the moved politic.
        EXPECT_EQ(watcher.relations[d], neutral_relation);
        // The moved politic still hates the observer and is neutral to itself.
        EXPECT_EQ(w.politic(d).relations[observer], ennemy_relation);
        EXPECT_EQ(w.politic(d).relations[d], neutral_relation);
    } else {
        EXPECT_EQ(w.group(6).politic, 0);
    }
    // The column of the freed slot must be cleared in the remaining rows, or the next politic
    // added there would inherit attitudes meant for the old one.
    for (int i = today.first_politic; i <= today.last_politic; ++i)
        EXPECT_EQ(w.politic(i).relations[6], 0) << i;
    for (int g = today.first_group; g <= today.last_group; ++g)
        EXPECT_LE(w.group(g).politic, today.last_politic) << g;

    // A politic added in the freed slot starts as everyone's friend.
    ASSERT_EQ(add_politic(w.world, w.shown.selected_group), EditOutcome::done);
    for (int i = today.first_politic; i <= today.last_politic; ++i) {
        EXPECT_EQ(w.politic(i).relations[6], friend_relation) << i;
        EXPECT_EQ(w.politic(6).relations[i], friend_relation) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletePolitic,
                         ::testing::Values(PoliticDeletion{"middle", 2},
                                           PoliticDeletion{"first", 0}, PoliticDeletion{"last", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeletePoliticLimits, RefusesTheLastPoliticAndIndicesNotInUse) {
    DefaultWorld w;
    day& today = w.world.today;
    EXPECT_EQ(delete_politic(w.world, 7, w.shown.selected_group), EditOutcome::at_limit);
    EXPECT_EQ(today.last_politic, 6);
    // Deletes the first slot each time, so a politic is moved into slot 0 at every step until one
    // is left.
    while (today.last_politic > today.first_politic)
        ASSERT_EQ(delete_politic(w.world, today.first_politic, w.shown.selected_group), EditOutcome::done);
    EXPECT_EQ(delete_politic(w.world, 0, w.shown.selected_group), EditOutcome::last_one);
    EXPECT_EQ(today.last_politic, 0);
    for (int g = today.first_group; g <= today.last_group; ++g) EXPECT_EQ(w.group(g).politic, 0);
}

}  // namespace
}  // namespace kestrova
