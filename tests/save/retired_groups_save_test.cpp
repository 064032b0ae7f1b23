// The groups the editor deleted are kept with the game: a save holds them,
// a load gives them back, and a file that names a group it does not keep is
// refused.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/save_support.h"
#include "simulation/command.h"
#include "simulation/statistics_recorder.h"
#include "support/dated_event.h"
#include "support/tiny_world.h"
#include "world/country_search.h"
#include "world/editing.h"
#include "world/important_events.h"
#include "world/retired_groups.h"
#include "world/statistics_archive.h"

namespace kestrova {
namespace {

using testing::dated_event;
using testing::TinyWorld;

// A tiny world that saves, with a month of figures and a past for Calm and
// Dove; Calm (slot 0) is then deleted, so Dove moves into slot 0.
class RetiredWorld : public TinyWorld {
public:
    // With false the groups stay in their slots, calm 0, hawk 1 and dove 2, and no group is
    // retired. Tests use that to delete another group or none.
    explicit RetiredWorld(bool delete_calm = true) {
        add("Calmland", calm);
        add("Hawkland", hawk);
        add("Doveland", dove);
        day& today = world.today;
        today.start_year = 2066;
        today.year = 2066;
        today.month = 2;
        today.add_event(dated_event(2066, 2, 3, EventKind::conquered, hawk, calm), "Calm wins");
        today.add_event(dated_event(2066, 2, 4, EventKind::revolution, dove), "Dove revolts");
        // February's row, taken as February ends.
        record_month(world.countries, world.groups, today);
        // The month moves on only after February's row is taken, since the row belongs to the
        // month that today holds at that moment.
        today.month = 3;
        // This event comes after February's row, so it counts in the tally of the month still
        // running. Deleting Calm then has to carry over figures in the tally as well as in the
        // finished rows.
        today.add_event(dated_event(2066, 3, 1, EventKind::conquered, dove, calm), "Calm again");
        if (delete_calm) {
            // Checked with EXPECT because googletest's ASSERT macros return from the function,
            // which a constructor does not allow.
            EXPECT_EQ(delete_group(world, calm, 3), EditOutcome::done);
            EXPECT_EQ(today.retired_groups.size(), 1u);
        }
    }
};

TEST(RetiredGroupsSave, TheRetiredGroupsAndThePastThatNamesThemComeBackFromASave) {
    RetiredWorld saved;
    const day& before = saved.world.today;
    // Makes sure the saved game has something to lose here: an empty list would compare equal
    // after a load that dropped the tally's retired part.
    ASSERT_FALSE(before.month_tally.retired.empty());
    std::string error;
    const auto bytes = save_game_bytes(saved.world, error);
    ASSERT_TRUE(bytes) << error;

    TinyWorld loaded;
    ASSERT_TRUE(load_game_bytes(*bytes, loaded.world, error)) << error;
    const day& after = loaded.world.today;
    EXPECT_EQ(after.retired_groups, before.retired_groups);
    EXPECT_EQ(after.retired_groups[0], (RetiredGroup{"Calm Group", {200, 200, 200, 0}}));
    EXPECT_EQ(chronicle_lines(after.chronicle), chronicle_lines(before.chronicle));
    // The first event named Calm as its other side by slot 0. Since the Delete it names it by 256,
    // the base plus its place 0 in the list, because slot 0 is now Dove's.
    EXPECT_EQ(after.chronicle.entry(0).event.other_group, retired_group_base);
    EXPECT_TRUE(after.statistics == before.statistics);
    EXPECT_TRUE(after.month_tally == before.month_tally);
    // What loads saves, the same bytes again once the load has begun the
    // record the game had none of.
    const auto again = save_game_bytes(loaded.world, error);
    ASSERT_TRUE(again) << error;
    TinyWorld reloaded;
    ASSERT_TRUE(load_game_bytes(*again, reloaded.world, error)) << error;
    // The second and third saves are compared because the first has no record of a start, while
    // each later one carries the one begun at the load.
    const auto third = save_game_bytes(reloaded.world, error);
    ASSERT_TRUE(third) << error;
    EXPECT_TRUE(*third == *again);
}

TEST(RetiredGroupsSave, AGameWithoutRetiredGroupsSavesNone) {
    RetiredWorld game(false);
    const auto archive = archive_game(game.world);
    ASSERT_TRUE(archive);
    // The field is left out altogether, not written as a list with a count of zero.
    EXPECT_FALSE(archive->find<Message::Bytes>("retired_groups"));
}

// What the past says of a group, its groups by name: the texts of the events
// that matter to it, and its rows of figures.
struct GroupPast {
    // Texts joined with the names of both groups, and not with their numbers: a Delete can change
    // a group's slot, and its past must still compare equal before and after.
    std::vector<std::string> events;
    std::vector<std::string> rows;
    bool operator==(const GroupPast&) const = default;
};

// Gives the name behind a slot or a retired reference, or "-" where the reference leads to no
// group, as when an event has no other side.
std::string name_of(const World& world, GroupRef g) {
    const auto look = group_look(world, g);
    return look ? std::string(look->name) : "-";
}

// Both lists are in the order of the log and of the rows, so two pasts are equal only if nothing
// was lost, added or moved. The events are looked up by slot number, which has to fit in eight
// bits; for a retired group, numbered from 256, only the rows are to be used.
GroupPast past_of(const World& world, GroupRef group) {
    GroupPast past;
    const Chronicle& log = world.today.chronicle;
    for (size_t i : important_events(log, uint8_t(group), 1000000)) {
        const Event& e = log.entry(i).event;
        past.events.push_back(std::string(log.text(i)) + " | " + name_of(world, e.group) + " | " +
                              name_of(world, e.other_group));
    }
    // A month in which the group has no standing adds no row, so the number of rows is the number
    // of months it appears in.
    for (const MonthFigures& row : world.today.statistics.monthly())
        for (const GroupStanding& g : row.groups)
            if (g.group == group)
                past.rows.push_back(std::to_string(row.year) + "-" + std::to_string(row.month) +
                                    " " + std::to_string(g.countries) + " " +
                                    std::to_string(g.power_share) + " " +
                                    std::to_string(g.conquests));
    return past;
}

// The game the issue was found in: the European Union (slot 6) led by the
// player, a group added (slots 0 to 10), then groups 10, 9, 8, 7 and the
// Pacific Union (slot 0) deleted, which moves the European Union into slot 0.
TEST(RetiredGroupsSave, TheEuropeanUnionKeepsItsOwnPastThroughTheIssuesDeletes) {
    World world;
    std::string error;
    ASSERT_TRUE(
        load_game_file(KESTROVA_SOURCE_DATA "/../tests/compat/v2-game.kestrova", world, error))
        << error;
    // The test relies on these two facts about the stored game: which group sits in slot 6, and
    // that player 1 leads it.
    ASSERT_EQ(world.groups[6]->name, "European Union");
    ASSERT_EQ(group_led_by(world, 1), std::optional<uint8_t>(6));
    // Both pasts are taken before any edit, while the groups still have the slots they were loaded
    // with.
    const GroupPast europe = past_of(world, 6);
    const GroupPast pacific = past_of(world, 0);
    // Guards against comparing two pasts that are empty or nearly so, which would agree whatever
    // the Deletes did.
    ASSERT_GT(europe.events.size(), 10u);
    ASSERT_EQ(europe.rows.size(), 16u);

    ASSERT_TRUE(execute(world, {Giver::editor(), AddGroup{}}).ok());
    ASSERT_EQ(world.today.last_group, 10);
    // Groups 10, 9, 8 and 7 are each the last when their turn comes, so nothing moves. When 0
    // goes, the last group left is 6, and it fills the gap. Each Delete has to succeed, or the
    // numbers after it would mean other groups.
    for (const uint8_t d : {10, 9, 8, 7, 0})
        ASSERT_TRUE(execute(world, {Giver::editor(), DeleteGroup{d}}).ok()) << d;
    ASSERT_EQ(world.groups[0]->name, "European Union");
    ASSERT_EQ(group_led_by(world, 1), std::optional<uint8_t>(0));
    // Slot 0 had a past of its own, the Pacific Union's. If the Delete left that where it was, the
    // two would be mixed here.
    EXPECT_EQ(past_of(world, 0), europe);
    // The Pacific Union's past stays its own, under its name.
    const std::vector<RetiredGroup>& retired = world.today.retired_groups;
    // Five groups were deleted and four kept. The list grows in the order of the Deletes, so the
    // former group 9 is at 0 and the Pacific Union, deleted last, at 3.
    ASSERT_EQ(retired.size(), 4u);  // the new group had no past
    EXPECT_EQ(retired[0].name, "Roschti Neutral Activists");
    EXPECT_EQ(retired[3].name, "Pacific Union");
    // Reference 259, the base of 256 plus place 3. The rows hold figures and no names, so they can
    // be compared directly with those taken when the group was in slot 0.
    EXPECT_EQ(past_of(world, GroupRef(retired_group_base + 3)).rows, pacific.rows);
    // No row names a group twice, by name.
    for (const MonthFigures& row : world.today.statistics.monthly()) {
        // A new set for each row: the same group may appear in many months, but only once in each.
        // The insert reports false for a name already there.
        std::set<std::string> names;
        for (const GroupStanding& g : row.groups)
            EXPECT_TRUE(names.insert(name_of(world, g.group)).second) << name_of(world, g.group);
    }

    // And so it stays once saved and loaded.
    const auto bytes = save_game_bytes(world, error);
    ASSERT_TRUE(bytes) << error;
    World loaded;
    ASSERT_TRUE(load_game_bytes(*bytes, loaded, error)) << error;
    EXPECT_EQ(past_of(loaded, 0), europe);
    EXPECT_EQ(loaded.today.retired_groups, retired);
}

// A log with one entry, of 2066-1-2, in which hawk attacks the given group. Packing does not check
// the reference, so a faulty one reaches the load.
Message::Bytes chronicle_naming(GroupRef group) {
    Chronicle log;
    log.record(dated_event(2066, 1, 2, EventKind::attack, TinyWorld::hawk, group), "");
    std::string error;
    return *pack_chronicle(log, error);
}

// One row, of January 2066, with a single standing, and a tally with a single retired entry. The
// two references are given apart, so a case can spoil one and keep the other sound.
Message::Bytes statistics_naming(GroupRef standing, GroupRef tallied) {
    MonthFigures row;
    row.year = 2066;
    row.month = 1;
    GroupStanding g;
    g.group = standing;
    row.groups.push_back(g);
    Statistics stats;
    stats.add_month(row);
    EventTally tally;
    tally.retired.push_back({tallied, 1, 0, 0});
    std::string error;
    return *pack_statistics(stats, tally, error);
}

// Names the bytes of a retired_groups field, written out by hand in the cases below. A count of
// four bytes, low byte first, is followed by the groups: a byte with the length of the name, the
// name, and four bytes more. A single group "a" is 1, 0, 0, 0, 1, 'a', 1, 2, 3, 4.
Message::Bytes retired_bytes(std::vector<uint8_t> bytes) {
    return bytes;
}

struct BadRetired {
    const char* name;
    // Changes the archive before it is flattened, so the checksum fits the damaged content and the
    // load gets as far as the fields.
    std::function<void(Message&)> edit;
    const char* fault;
};

class BadRetiredGroups : public ::testing::TestWithParam<BadRetired> {};

// Starts from the archive of a game with one retired group, spoils it in one way and loads it. The
// error has to name the fault, and the world being loaded into has to stay as it was.
TEST_P(BadRetiredGroups, RefuseTheLoadNamingTheFault) {
    const BadRetired& c = GetParam();
    RetiredWorld saved;
    auto game = archive_game(saved.world);
    ASSERT_TRUE(game);
    c.edit(*game);
    const auto bytes = flatten(*game);
    ASSERT_TRUE(bytes);

    TinyWorld loaded;
    // Something of its own to lose: a load that cleared or filled the list before finding the
    // fault would not leave exactly this one group.
    loaded.world.today.retired_groups.push_back({"Kept", {}});
    std::string error;
    EXPECT_FALSE(load_game_bytes(*bytes, loaded.world, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(loaded.world.today.retired_groups, (std::vector<RetiredGroup>{{"Kept", {}}}));
    EXPECT_EQ(loaded.world.today.last_country, 1);  // no country came in
}

// Puts the bytes under the name whether or not the archive has that field already, so a case can
// replace a sound field or bring in a new one.
void set(Message& game, const char* field, Message::Bytes bytes) {
    game.fields[field] = std::move(bytes);
}

// A group takes at least five bytes, an empty name's length and the four after it. In
// a_long_name_leaves_nothing_for_the_next, two groups are counted and ten bytes follow, so the
// count passes, but the first group uses 1 + 5 + 4 = 10 and leaves none. In a_name_cut_short, the
// length 3 takes 'a', 'b' and 1 as the name, and two bytes remain where four are needed. In
// a_name_cut_inside_a_character, 0xc3 opens a two-byte character that the name's end cuts off, at
// byte 1 of the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRetiredGroups,
    ::testing::Values(
        BadRetired{"too_short_for_the_count",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0}));
                   },
                   "retired_groups holds 2 bytes, too few for its count"},
        BadRetired{"more_than_the_bytes_hold",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({5, 0, 0, 0, 0}));
                   },
                   "counts 5 groups, more than its 5 bytes hold"},
        BadRetired{"more_than_references_name",
                   [](Message& g) {
                       // The count is 0xFF00, or 65280. The 65279 allowed would use the references
                       // 256 to 65534.
                       std::vector<uint8_t> b = {0x00, 0xFF, 0, 0};
                       // Five zero bytes for each group, enough for that many empty names. The
                       // count therefore fits the bytes and is refused only for exceeding the
                       // references.
                       b.resize(4 + 0xFF00 * 5);
                       set(g, "retired_groups", retired_bytes(b));
                   },
                   "counts 65280 groups, more than 65279"},
        BadRetired{"a_name_too_long",
                   [](Message& g) {
                       // The length byte could say 255, but a name may have 254 bytes at most.
                       std::vector<uint8_t> b = {1, 0, 0, 0, 255};
                       // The name and the four bytes after it are all present, so the group is not
                       // cut short and its length is the only fault.
                       b.resize(b.size() + 255 + 4, 'a');
                       set(g, "retired_groups", retired_bytes(b));
                   },
                   "group 0's name is 255 bytes long, more than 254"},
        BadRetired{"a_name_cut_short",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0, 0, 0, 3, 'a', 'b', 1, 2, 3}));
                   },
                   "group 0 runs past the end"},
        BadRetired{"a_long_name_leaves_nothing_for_the_next",
                   [](Message& g) {
                       set(g, "retired_groups",
                           retired_bytes({2, 0, 0, 0, 5, 'a', 'b', 'c', 'd', 'e', 1, 2, 3, 4}));
                   },
                   "group 1 runs past the end"},
        BadRetired{"a_nul_in_a_name",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0, 0, 0, 1, 0, 1, 2, 3, 4}));
                   },
                   "group 0's name holds a NUL character"},
        BadRetired{"a_name_not_utf8",
                   [](Message& g) {
                       set(g, "retired_groups",
                           retired_bytes({1, 0, 0, 0, 3, 'a', 0xff, 0xfe, 1, 2, 3, 4}));
                   },
                   "retired_groups group 0's name is not UTF-8 text (at byte 1)"},
        BadRetired{"a_name_cut_inside_a_character",
                   [](Message& g) {
                       set(g, "retired_groups",
                           retired_bytes({2, 0, 0, 0, 1, 'a', 1, 2, 3, 4, 2, 'b', 0xc3, 1, 2, 3, 4}));
                   },
                   "retired_groups group 1's name is not UTF-8 text (at byte 1)"},
        BadRetired{"bytes_after_the_groups",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0, 0, 0, 1, 'a', 1, 2, 3, 4, 9}));
                   },
                   "1 bytes follow the groups"},
        BadRetired{"not_bytes",
                   [](Message& g) { g.fields["retired_groups"] = std::string("Calm"); },
                   "retired_groups is not of type bytes"},
        BadRetired{
            "the_log_names_one_the_game_does_not_keep",
            [](Message& g) { set(g, "chronicle", chronicle_naming(retired_group_base + 1)); },
            "chronicle group 257 is neither a slot nor one of the 1 retired groups"},
        BadRetired{"the_log_names_one_when_none_are_kept",
                   [](Message& g) {
                       // With the list gone, no reference from 256 upward leads to a group.
                       g.fields.erase("retired_groups");
                       // The figures name the retired group too. They are removed so that the log
                       // is the one place left with a bad reference.
                       g.fields.erase("statistics");
                       set(g, "chronicle", chronicle_naming(retired_group_base));
                   },
                   "chronicle group 256 is neither a slot nor one of the 0 retired groups"},
        BadRetired{"a_row_names_one_the_game_does_not_keep",
                   [](Message& g) {
                       set(g, "statistics",
                           statistics_naming(retired_group_base + 1, retired_group_base));
                   },
                   "statistics: monthly row 0 (2066-1): group 257 is neither a slot nor one of "
                   "the 1 retired groups"},
        BadRetired{"the_tally_names_one_the_game_does_not_keep",
                   [](Message& g) {
                       set(g, "statistics", statistics_naming(0, GroupRef(retired_group_base + 9)));
                   },
                   "the month's tally, entry 0: group 265 is neither a slot nor one of the 1 "
                   "retired groups"},
        // After the Delete of RetiredWorld, the game's groups are in slots 0
        // and 1: slot 2 holds none.
        BadRetired{"a_row_names_a_slot_beyond_the_last_group",
                   [](Message& g) { set(g, "statistics", statistics_naming(2, retired_group_base)); },
                   "statistics: monthly row 0 (2066-1) names group 2, a slot that holds no "
                   "group of the game"},
        BadRetired{"a_row_names_an_empty_slot_among_the_groups",
                   [](Message& g) {
                       // Raises the last group to 3, so slot 2 lies within the range and is still
                       // empty. A check against the last group alone would let it pass.
                       g.fields["day.last_group"] = int32_t(3);
                       set(g, "statistics", statistics_naming(2, retired_group_base));
                   },
                   "statistics: monthly row 0 (2066-1) names group 2, a slot that holds no "
                   "group of the game"},
        BadRetired{"a_row_names_the_slot_of_no_group",
                   [](Message& g) {
                       set(g, "statistics", statistics_naming(no_index, retired_group_base));
                   },
                   "statistics: monthly row 0 (2066-1) names group 255, a slot that holds no "
                   "group of the game"},
        BadRetired{"the_tally_names_a_slot_beyond_the_last_group",
                   [](Message& g) {
                       Statistics none;
                       EventTally tally;
                       // In the tally a slot is named by its place in the array, so a count other
                       // than zero at 2 is what names group 2.
                       tally.revolutions[2] = 1;
                       std::string error;
                       set(g, "statistics", *pack_statistics(none, tally, error));
                   },
                   "statistics: the month's tally names group 2, a slot that holds no group of "
                   "the game"},
        BadRetired{"the_log_names_a_slot_beyond_the_last_group",
                   [](Message& g) { set(g, "chronicle", chronicle_naming(2)); },
                   "chronicle entry 0 (2066-1-2) names group 2, a slot that holds no group of "
                   "the game"},
        BadRetired{"a_second_version_game_with_retired_groups",
                   [](Message& g) {
                       // The archive claims a version that has no retired_groups, so the field
                       // itself is the fault, whatever it holds.
                       g.fields["archive_version"] = int32_t(2);
                       // The log and the figures as that version wrote them: none.
                       Chronicle empty;
                       std::string error;
                       set(g, "chronicle", *pack_chronicle(empty, error));
                       // Without the rows and the emptied log nothing refers to a retired group,
                       // and the field is all there is to refuse.
                       g.fields.erase("statistics");
                   },
                   "unexpected field retired_groups"}),
    [](const auto& info) { return std::string(info.param.name); });

// A game of version 2, whose Delete left the past where it was, may name a
// slot since emptied (here slot 2, after the Delete of its last group): that
// past is no group's now, as when a Delete cannot keep a group, and the game
// loads and saves.
TEST(RetiredGroupsSave, ASecondVersionGamesPastOfAnEmptiedSlotGoesToNoOne) {
    RetiredWorld saved(false);
    // Dove is in the last slot, 2, so nothing moves: slot 2 is emptied, and calm and hawk keep
    // their numbers.
    ASSERT_EQ(delete_group(saved.world, TinyWorld::dove, 3), EditOutcome::done);
    auto game = archive_game(saved.world);
    ASSERT_TRUE(game);
    // Makes the archive pass for one of version 2, which also means taking out the field that
    // version does not know.
    game->fields["archive_version"] = int32_t(2);
    game->fields.erase("retired_groups");
    set(*game, "chronicle", chronicle_naming(2));
    MonthFigures row;
    row.year = 2066;
    row.month = 1;
    // One standing of a group that is there and one of the emptied slot, so the test sees that the
    // load takes out the second without the first.
    row.groups.resize(2);
    row.groups[0].group = TinyWorld::hawk;
    row.groups[1].group = 2;
    Statistics stats;
    stats.add_month(row);
    EventTally tally;
    // The tally is mixed in the same way: four battles for hawk, to be kept, and a conquest for
    // slot 2, to be dropped.
    tally.battles[TinyWorld::hawk] = 4;
    tally.conquests[2] = 1;
    std::string error;
    set(*game, "statistics", *pack_statistics(stats, tally, error));
    const auto bytes = flatten(*game);
    ASSERT_TRUE(bytes);

    TinyWorld loaded;
    // The same references are refused in a game of the current version, in the cases above. The
    // version decides whether a past of an empty slot is an error or is cleared.
    ASSERT_TRUE(load_game_bytes(*bytes, loaded.world, error)) << error;
    const day& today = loaded.world.today;
    ASSERT_EQ(today.statistics.monthly().size(), 1u);
    // The month stays though one of its standings is gone. The size is asserted before the
    // standing that is left is read.
    ASSERT_EQ(today.statistics.monthly()[0].groups.size(), 1u);
    EXPECT_EQ(today.statistics.monthly()[0].groups[0].group, TinyWorld::hawk);
    EXPECT_EQ(today.month_tally.battles[TinyWorld::hawk], 4);
    // The count has to go as well. Left in place, it would be credited to the next group that
    // takes slot 2.
    EXPECT_EQ(today.month_tally.conquests[2], 0);
    ASSERT_EQ(today.chronicle.size(), 1u);
    EXPECT_EQ(today.chronicle.entry(0).event.group, TinyWorld::hawk);
    // The event is kept for hawk's sake, and only its other side becomes no_index, the mark for no
    // group.
    EXPECT_EQ(today.chronicle.entry(0).event.other_group, no_index);
    const auto again = save_game_bytes(loaded.world, error);
    ASSERT_TRUE(again) << error;
    TinyWorld reloaded;
    // The load has cleared the references, so the game can be saved in the current version, whose
    // stricter check would refuse them.
    EXPECT_TRUE(load_game_bytes(*again, reloaded.world, error)) << error;
}

// Every save the game makes after the editor's Deletes and Adds loads: a
// real game whose groups are deleted and added between months of play.
TEST(RetiredGroupsSave, EverySaveAfterTheEditorsDeletesAndAddsLoads) {
    auto game = game_on_map(11);
    game->warp();
    game->start();
    game->play(40, 1);
    World& world = game->world;
    std::string error;
    // An ASSERT that fails in here leaves only the lambda, and the steps after it still run. The
    // text given says at which moment the save was made.
    const auto save_and_load = [&](const char* when) {
        const auto bytes = save_game_bytes(world, error);
        ASSERT_TRUE(bytes) << when << ": " << error;
        World loaded;
        EXPECT_TRUE(load_game_bytes(*bytes, loaded, error)) << when << ": " << error;
    };
    // The last group, one in the middle, the first; a group added, played
    // into the past, then deleted; and one added left in the last slot.
    for (const int step : {-1, 4, 0, 100, -1, 100}) {
        // Read again at each step, since each edit changes which slot is the last.
        const uint8_t last = world.today.last_group;
        // The numbers in the list are steps: 100 adds a group, a negative one deletes the last
        // group, and any other deletes the group in that slot.
        if (step == 100) {
            ASSERT_TRUE(execute(world, {Giver::editor(), AddGroup{}}).ok());
        } else {
            ASSERT_TRUE(
                execute(world, {Giver::editor(), DeleteGroup{uint8_t(step < 0 ? last : step)}}).ok());
        }
        // Saved twice at each step: at once, while the tally of the running month has just been
        // rewritten by the edit, and again when further play has added events and figures under
        // the new numbering.
        save_and_load("just after the edit");
        game->play(40, 1);
        save_and_load("after play");
    }
    // Four of the six steps delete a group. At least three must have left a past worth keeping, or
    // the saves above would hardly have put retired groups to the test.
    EXPECT_GE(world.today.retired_groups.size(), 3u);
}

}  // namespace
}  // namespace kestrova
