#include "map/group_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "map/colour_vision.h"
#include "map/map_raster.h"
#include "world/default_world.h"
#include "world/editing.h"
#include "world/event.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {
namespace {

struct Closest {
    double distance = INFINITY;
    std::string what;
};

// The closest pair among the shown colours of the groups in play, and
// between any of them and the sea or the borders, for one vision and light.
Closest closest(const World& world, PaletteKind kind, uint8_t me, Vision v, uint8_t light,
                bool with_sea_and_borders) {
    MapRaster raster(1, 1, {1}, {255});
    raster.update_map_palette(world.countries, world.groups, world.today);
    const Colour sea{raster.palette[1][2], raster.palette[1][1], raster.palette[1][0], 0};
    const Colour border{raster.palette[0][2], raster.palette[0][1], raster.palette[0][0], 0};
    std::vector<std::pair<std::string, Colour>> shown;
    for (int g = world.today.first_group; g <= world.today.last_group; ++g)
        if (world.groups[size_t(g)])
            shown.emplace_back(world.groups[size_t(g)]->name,
                               shown_colour(world, kind, uint8_t(g), me));
    Closest c;
    const auto consider = [&](const auto& x, const auto& y) {
        const double d = seen_distance(x.second, y.second, v, light);
        if (d < c.distance) c = {d, x.first + " / " + y.first};
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (kind != PaletteKind::allegiance || !(shown[i].second == shown[j].second))
                consider(shown[i], shown[j]);
        if (with_sea_and_borders) {
            consider(shown[i], std::pair<std::string, Colour>("the sea", sea));
            consider(shown[i], std::pair<std::string, Colour>("the borders", border));
        }
    }
    return c;
}

const char* vision_name(Vision v) {
    switch (v) {
        case Vision::normal:
            return "normal";
        case Vision::protan:
            return "protan";
        case Vision::deutan:
            return "deutan";
        case Vision::tritan:
            return "tritan";
    }
    return "?";
}

// Every palette over the shipped groups: the closest pair for each vision
// and light is printed for the record; the safe palette and the four kinds
// of the allegiance palette must stay apart, the designed colours are known
// not to.
TEST(GroupPalette, TheDistancesOfEveryPaletteOverTheShippedGroups) {
    World world;
    build_default_world(world);
    const uint8_t me = 6;  // the European Union, a democracy
    for (const PaletteKind kind :
         {PaletteKind::as_designed, PaletteKind::safe, PaletteKind::allegiance}) {
        double least = INFINITY;
        for (const uint8_t light : checked_lights) {
            for (const Vision v : all_visions) {
                const Closest c = closest(world, kind, me, v, light, true);
                std::printf("palette %d, light %3d, %-6s: %5.1f (%s)\n", int(kind), int(light),
                            vision_name(v), c.distance, c.what.c_str());
                least = std::min(least, c.distance);
                if (kind != PaletteKind::as_designed) {
                    EXPECT_GE(c.distance, least_distinct)
                        << "palette " << int(kind) << ", " << vision_name(v) << " at " << int(light)
                        << ": " << c.what;
                }
            }
        }
        if (kind == PaletteKind::safe) {
            EXPECT_GE(least, 15.0);
        } else if (kind == PaletteKind::as_designed) {
            EXPECT_LT(least, least_distinct);
        }
    }
}

TEST(GroupPalette, SafeColoursAreApartWhateverTheyAreGivenTo) {
    std::vector<Colour> fixed = {{20, 40, 120, 0}, {0, 0, 0, 0}};  // sea and borders
    for (size_t i = 0; i < safe_colours.size(); ++i) {
        for (size_t j = i + 1; j < safe_colours.size(); ++j)
            EXPECT_GE(least_distance(safe_colours[i], safe_colours[j]), 15.0) << i << ", " << j;
        for (const Colour f : fixed) EXPECT_GE(least_distance(safe_colours[i], f), 15.0) << i;
    }
}

TEST(GroupPalette, APaletteChangesWhatIsShownNeverTheGroups) {
    World world;
    build_default_world(world);
    std::vector<Colour> before;
    for (int g = 0; g <= 9; ++g) before.push_back(world.groups[size_t(g)]->colour);
    for (int g = 0; g <= 9; ++g) {
        EXPECT_EQ(shown_colour(world, PaletteKind::as_designed, uint8_t(g), 6), before[size_t(g)]);
        EXPECT_EQ(shown_colour(world, PaletteKind::safe, uint8_t(g), 6), safe_colours[size_t(g)]);
    }
    const auto all = shown_colours(world, PaletteKind::safe, 6);
    EXPECT_EQ(all[3], safe_colours[3]);
    EXPECT_EQ(all[200], Colour{});  // no group there
    for (int g = 0; g <= 9; ++g) EXPECT_EQ(world.groups[size_t(g)]->colour, before[size_t(g)]);
}

TEST(GroupPalette, AllegianceFollowsThePoliticsRelations) {
    World world;
    build_default_world(world);
    // From the European Union (Democracy): the African Union is a democracy
    // too, the White Nationalists fascists, the Neo-Communists neutral.
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 6, 6), own_colour);
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 2, 6), friend_colour);
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 1, 6), enemy_colour);
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 3, 6), neutral_colour);
    // From the Neo-Communists, the democracies are neutral and the fascists enemies.
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 6, 3), neutral_colour);
    EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, 1, 3), enemy_colour);
    // Nobody led: the fake group's politic must not make everyone a friend.
    for (int g = 0; g <= 9; ++g)
        EXPECT_EQ(shown_colour(world, PaletteKind::allegiance, uint8_t(g), no_index),
                  neutral_colour);
}

TEST(GroupPalette, MoreGroupsThanSafeColoursShareThemAndAreMarked) {
    World world;
    build_default_world(world);
    EXPECT_FALSE(palette_shares_colours(world, PaletteKind::safe));
    EXPECT_FALSE(palette_shares_colours(world, PaletteKind::as_designed));
    EXPECT_FALSE(palette_shares_colours(world, PaletteKind::allegiance));
    ASSERT_EQ(add_group(world, no_index), EditOutcome::done);
    EXPECT_TRUE(palette_shares_colours(world, PaletteKind::safe));
    const uint8_t added = world.today.last_group;
    EXPECT_EQ(shown_colour(world, PaletteKind::safe, added, no_index),
              safe_colours[size_t(added - world.today.first_group) % safe_colours.size()]);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

TEST(GroupMark, TheInitialsOfTheFirstTwoWords) {
    EXPECT_EQ(group_mark("European Union"), "EU");
    EXPECT_EQ(group_mark("Neo-Communist Union"), "NU");
    EXPECT_EQ(group_mark("Roschti Neutral Activists"), "RN");
    EXPECT_EQ(group_mark("islam"), "I");
    EXPECT_EQ(group_mark("  -- 7 seas"), "7S");
    EXPECT_EQ(group_mark(""), "?");
    EXPECT_EQ(group_mark("\xc3\x89tats Unis"), "U");  // only ASCII letters are drawn
    World world;
    build_default_world(world);
    std::vector<std::string> marks;
    for (int g = 0; g <= 9; ++g) marks.push_back(group_mark(world.groups[size_t(g)]->name));
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(std::adjacent_find(marks.begin(), marks.end()), marks.end())
        << "the shipped groups' marks are all different";
}

TEST(ColourClash, NamesTheNearestGroupAndTheVisionThatConfusesThem) {
    World world;
    build_default_world(world);
    // The shipped Roschti pink against the Pacific Union's white: protanopes.
    const auto clash = colour_clash(world, 9, world.groups[9]->colour);
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->group, 0);
    EXPECT_EQ(clash->vision, Vision::protan);
    EXPECT_EQ(clash->light, 174);  // darker, nearer
    EXPECT_LT(clash->distance, least_distinct);
    // Its own colour is no clash, nor are the sea's placeholder group's.
    EXPECT_FALSE(colour_clash(world, 3, world.groups[3]->colour));
    // A colour clear of every other group under all four visions.
    EXPECT_FALSE(colour_clash(world, 9, Colour{132, 75, 78, 0}));
    // The Socialist Group's pink stands apart from every group for a normal
    // eye, but not from the White Nationalists' for a deuteranope.
    const Colour pink = world.groups[8]->colour;
    for (int g = 0; g <= 9; ++g) {
        if (g == 8) continue;
        for (const uint8_t light : checked_lights) {
            EXPECT_GE(seen_distance(pink, world.groups[size_t(g)]->colour, Vision::normal, light),
                      least_distinct)
                << g;
        }
    }
    const auto deutan = colour_clash(world, 8, pink);
    ASSERT_TRUE(deutan);
    EXPECT_EQ(deutan->group, 1);
    EXPECT_EQ(deutan->vision, Vision::deutan);
}

}  // namespace
}  // namespace kestrova
