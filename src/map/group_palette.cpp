/*
 * Picks the colour each group is drawn in and finds colours too close to tell apart. shown_colours
 * builds the map's table by asking shown_colour for every slot, which decides by position for the
 * safe palette and by politics for the allegiance one. colour_clash compares with the groups' own
 * colours, whichever palette is shown. Nothing here writes to the world.
 */
#include "map/group_palette.h"

#include "world/event.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/world.h"

namespace kestrova {

Colour shown_colour(const World& world, PaletteKind kind, uint8_t g, uint8_t me) {
    const Group* group = world.groups[g].get();
    if (!group) return {};
    switch (kind) {
        case PaletteKind::as_designed:
            break;
        case PaletteKind::safe: {
            // By place in the range, so that a group keeps its colour while
            // others fall.
            const int first = world.today.first_group;
            // With first_group 2, group 13 has place 11 and takes safe colour 1, the same as group
            // 3. A group below the range uses its own index, which keeps the place from going
            // negative.
            const int place = g >= first ? g - first : g;
            return safe_colours[size_t(place) % safe_colours.size()];
        }
        case PaletteKind::allegiance: {
            // Tested before any politics, so the viewer's group keeps its colour whatever its
            // politic's relation to itself.
            if (g == me) return own_colour;
            // Slot 255 is the sea's and the borders' placeholder, no side.
            const Group* own = me == no_index ? nullptr : world.groups[me].get();
            const Politic* mine = own ? world.politics[own->politic].get() : nullptr;
            if (!mine) return neutral_colour;
            // Only the viewer's side is asked: how its politic regards the other group's, not the
            // reverse.
            switch (mine->relation_to(group->politic)) {
                case friend_relation:
                    return friend_colour;
                case ennemy_relation:
                    return enemy_colour;
                default:
                    return neutral_colour;
            }
        }
    }
    return group->colour;
}

std::array<Colour, 256> shown_colours(const World& world, PaletteKind kind, uint8_t me) {
    std::array<Colour, 256> colours{};
    for (size_t g = 0; g < colours.size(); ++g)
        colours[g] = shown_colour(world, kind, uint8_t(g), me);
    return colours;
}

bool palette_shares_colours(const World& world, PaletteKind kind) {
    switch (kind) {
        case PaletteKind::as_designed:
        case PaletteKind::allegiance:
            return false;
        case PaletteKind::safe:
            break;
    }
    int in_play = 0;
    for (int g = world.today.first_group; g <= world.today.last_group; ++g)
        if (world.groups[size_t(g)]) ++in_play;
    return in_play > int(safe_colours.size());
}

std::optional<ColourClash> colour_clash(const World& world, uint8_t g, Colour colour) {
    std::optional<ColourClash> nearest;
    for (int other = world.today.first_group; other <= world.today.last_group; ++other) {
        const Group* group = world.groups[size_t(other)].get();
        // Group g is skipped because the proposed colour would replace its own.
        if (!group || other == g) continue;
        for (const uint8_t light : checked_lights)
            for (const Vision v : all_visions) {
                const double d = seen_distance(colour, group->colour, v, light);
                // The strict comparison keeps the first case found when two are equally near.
                if (d < least_distinct && (!nearest || d < nearest->distance))
                    nearest = ColourClash{uint8_t(other), v, light, d};
            }
    }
    return nearest;
}

std::string group_mark(std::string_view name) {
    std::string mark;
    bool word_start = true;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Plain ASCII ranges do not depend on the locale, and the bytes of a multi-byte UTF-8
        // character never match.
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (word_start && letter) {
            mark += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            if (mark.size() == 2) break;
        }
        // Only a space starts a new word, so "South-East Asia" gives "SA". A word that opens with
        // another sign, such as "(New", adds no letter.
        word_start = c == ' ';
    }
    return mark.empty() ? std::string("?") : mark;
}

}  // namespace kestrova
