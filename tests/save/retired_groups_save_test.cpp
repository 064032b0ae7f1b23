// The groups the editor deleted are kept with the game: a save holds them,
// a load gives them back, and a file that names a group it does not keep is
// refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save/save_support.h"
#include "simulation/statistics_recorder.h"
#include "support/dated_event.h"
#include "support/tiny_world.h"
#include "world/editing.h"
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
    explicit RetiredWorld(bool delete_calm = true) {
        add("Calmland", calm);
        add("Hawkland", hawk);
        add("Doveland", dove);
        day& today = world.today;
        today.selected_group = hawk;
        today.selected_country = 3;
        today.start_year = 2066;
        today.year = 2066;
        today.month = 3;
        today.add_event(dated_event(2066, 2, 3, EventKind::conquered, hawk, calm), "Calm wins");
        today.add_event(dated_event(2066, 2, 4, EventKind::revolution, dove), "Dove revolts");
        record_month(world.countries, world.groups, today);
        today.add_event(dated_event(2066, 3, 1, EventKind::conquered, dove, calm), "Calm again");
        if (delete_calm) {
            EXPECT_EQ(delete_group(world, calm), EditOutcome::done);
            EXPECT_EQ(today.retired_groups.size(), 1u);
        }
    }
};

TEST(RetiredGroupsSave, TheRetiredGroupsAndThePastThatNamesThemComeBackFromASave) {
    RetiredWorld saved;
    const day& before = saved.world.today;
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
    EXPECT_EQ(after.chronicle.entry(0).event.other_group, retired_group_base);
    EXPECT_TRUE(after.statistics == before.statistics);
    EXPECT_TRUE(after.month_tally == before.month_tally);
    // What loads saves, the same bytes again.
    const auto again = save_game_bytes(loaded.world, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(*again == *bytes);
}

TEST(RetiredGroupsSave, AGameWithoutRetiredGroupsSavesNone) {
    RetiredWorld game(false);
    const auto archive = archive_game(game.world);
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->find<Message::Bytes>("retired_groups"));
}

Message::Bytes chronicle_naming(GroupRef group) {
    Chronicle log;
    log.record(dated_event(2066, 1, 2, EventKind::attack, TinyWorld::hawk, group), "");
    std::string error;
    return *pack_chronicle(log, error);
}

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
    return *pack_statistics(stats, tally);
}

Message::Bytes retired_bytes(std::vector<uint8_t> bytes) {
    return bytes;
}

struct BadRetired {
    const char* name;
    std::function<void(Message&)> edit;
    const char* fault;
};

class BadRetiredGroups : public ::testing::TestWithParam<BadRetired> {};

TEST_P(BadRetiredGroups, RefuseTheLoadNamingTheFault) {
    const BadRetired& c = GetParam();
    RetiredWorld saved;
    auto game = archive_game(saved.world);
    ASSERT_TRUE(game);
    c.edit(*game);
    const auto bytes = flatten(*game);
    ASSERT_TRUE(bytes);

    TinyWorld loaded;
    loaded.world.today.retired_groups.push_back({"Kept", {}});
    std::string error;
    EXPECT_FALSE(load_game_bytes(*bytes, loaded.world, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(loaded.world.today.retired_groups, (std::vector<RetiredGroup>{{"Kept", {}}}));
    EXPECT_EQ(loaded.world.today.last_country, 1);  // no country came in
}

void set(Message& game, const char* field, Message::Bytes bytes) {
    game.fields[field] = std::move(bytes);
}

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
                       std::vector<uint8_t> b = {0x00, 0xFF, 0, 0};
                       b.resize(4 + 0xFF00 * 5);
                       set(g, "retired_groups", retired_bytes(b));
                   },
                   "counts 65280 groups, more than 65279"},
        BadRetired{"a_name_too_long",
                   [](Message& g) {
                       std::vector<uint8_t> b = {1, 0, 0, 0, 255};
                       b.resize(b.size() + 255 + 4, 'a');
                       set(g, "retired_groups", retired_bytes(b));
                   },
                   "group 0's name is 255 bytes long, more than 254"},
        BadRetired{"a_name_cut_short",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0, 0, 0, 3, 'a', 'b', 1, 2, 3}));
                   },
                   "group 0 runs past the end"},
        BadRetired{"a_nul_in_a_name",
                   [](Message& g) {
                       set(g, "retired_groups", retired_bytes({1, 0, 0, 0, 1, 0, 1, 2, 3, 4}));
                   },
                   "group 0's name holds a NUL character"},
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
                       g.fields.erase("retired_groups");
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
        BadRetired{"a_second_version_game_with_retired_groups",
                   [](Message& g) {
                       g.fields["archive_version"] = int32_t(2);
                       // The log and the figures as that version wrote them: none.
                       Chronicle empty;
                       std::string error;
                       set(g, "chronicle", *pack_chronicle(empty, error));
                       g.fields.erase("statistics");
                   },
                   "unexpected field retired_groups"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
