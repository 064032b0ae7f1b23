#include "world/wording.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tiny_world.h"
#include "world/game_archive.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// The two kinds the rules leave unworded have the game's words; every other
// kind is worded by the rules themselves.
TEST(WordingTest, OnlyTheTextlessKindsHaveTheGamesWords) {
    for (size_t k = 0; k < event_kinds; ++k) {
        Event e;
        e.kind = EventKind(k);
        e.other = 3;
        const std::string_view format = textless_event_format(e);
        switch (e.kind) {
            case EventKind::nuclear_strike:
                EXPECT_EQ(format, "Nuclear strike on %1 from %2");
                break;
            case EventKind::attack_repelled:
                EXPECT_EQ(format, "%1 held against the attack from %2");
                e.other = no_index;
                EXPECT_EQ(textless_event_format(e), "%1 held against its resistance");
                break;
            default:
                EXPECT_EQ(format, "") << event_kind_name(e.kind);
        }
    }
}

TEST(WordingTest, ANameIsFilledInAsTextNeverReadAsAFormat) {
    struct Case {
        std::string_view format;
        std::string expected;
    };
    for (const Case& c :
         {Case{"%1 from %2", "Peru from 100%2 Land"}, Case{"%2 after %1", "100%2 Land after Peru"},
          Case{"100% of %1, %3 stays", "100% of Peru, %3 stays"}, Case{"ends in %", "ends in %"}})
        EXPECT_EQ(filled_in(c.format, {"Peru", "100%2 Land"}), c.expected) << c.format;
    EXPECT_EQ(newer_archive_text(9),
              "This game was saved by a newer Kestrova (archive version 9; this one reads up to " +
                  std::to_string(game_archive_version) + ").");
}

TEST(WordingTest, ACountryGoneFromTheTableHasNoName) {
    TinyWorld tiny;
    tiny.add("Aland", TinyWorld::hawk);
    ASSERT_NE(country_name_of(tiny.world, 2), nullptr);
    EXPECT_EQ(*country_name_of(tiny.world, 2), "Aland");
    EXPECT_EQ(country_name_of(tiny.world, 3), nullptr);
    EXPECT_EQ(country_name_of(tiny.world, no_index), nullptr);
}

// The main window's title follows the world: the editor, the group player 1
// leads (the one group_led_by names), or the game's own name.
TEST(WordingTest, TheMainWindowsTitleFollowsWhoLeads) {
    TinyWorld tiny;
    World& world = tiny.world;
    // Waiting for the start dialog's choice.
    world.today.playing = 0;
    EXPECT_EQ(main_window_title_format(world), "Kestrova");
    world.groups[TinyWorld::dove]->player = 2;
    EXPECT_EQ(main_window_title_format(world), "Kestrova");
    world.groups[TinyWorld::dove]->player = 1;
    EXPECT_EQ(main_window_title_format(world), "QV - playing with %1");
    world.today.editing = 1;
    EXPECT_EQ(main_window_title_format(world), "QV - Editing Scenario");
    // Nobody leads a game in play: it is watched. Waiting for a player, or
    // ended, it is not.
    world.today.editing = 0;
    world.groups[TinyWorld::dove]->player = 0;
    world.today.playing = 1;
    EXPECT_EQ(main_window_title_format(world), "Kestrova - watching the computer play");
    world.groups[TinyWorld::dove]->player = 2;
    EXPECT_EQ(main_window_title_format(world), "Kestrova");
    world.groups[TinyWorld::dove]->player = 0;
    world.today.playing = 0;
    EXPECT_EQ(main_window_title_format(world), "Kestrova");
}

}  // namespace
}  // namespace kestrova
