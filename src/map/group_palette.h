#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "map/colour_vision.h"
#include "world/colour.h"

namespace kestrova {

class World;

// The colours the windows show the groups in. Only the display changes: the
// groups keep the colours the rules give them, and a save holds those.
enum class PaletteKind : uint8_t {
    as_designed,  // each group's own colour
    safe,         // one of safe_colours each, apart for every colour vision
    allegiance,   // the player's group, its friends, its enemies, the neutral
};
constexpr uint8_t palette_kinds = 3;

// Ten colours at least 15 CIEDE2000 apart from each other, from the sea and
// from the black borders, under normal, protan, deutan and tritan vision,
// at full light and at the relief's 5th percentile (found by the hill climb
// in tools/palette, then given to the shipped groups in the order that
// keeps each nearest its own colour).
constexpr std::array<Colour, 10> safe_colours = {{
    {112, 255, 255, 0},
    {135, 127, 156, 0},
    {234, 148, 34, 0},
    {199, 30, 0, 0},
    {31, 188, 144, 0},
    {219, 255, 7, 0},
    {60, 95, 252, 0},
    {166, 171, 255, 0},
    {132, 75, 78, 0},
    {255, 242, 200, 0},
}};

// What the allegiance palette shows, picked from safe_colours.
constexpr Colour own_colour = safe_colours[5];      // yellow
constexpr Colour friend_colour = safe_colours[6];   // blue
constexpr Colour enemy_colour = safe_colours[3];    // red
constexpr Colour neutral_colour = safe_colours[1];  // grey

// The colour group g shows in; `me` is the group the allegiance palette
// sees from (no_index: every other group is neutral). An empty slot gives
// black.
Colour shown_colour(const World& world, PaletteKind kind, uint8_t g, uint8_t me);

// Every slot's, for the map's palette.
std::array<Colour, 256> shown_colours(const World& world, PaletteKind kind, uint8_t me);

// Whether groups in play that the palette means to tell apart share a
// colour (more groups than safe colours), so that the map must also mark
// them. The allegiance palette's shared colours are its point: no.
bool palette_shares_colours(const World& world, PaletteKind kind);

// The letters the map marks a group's countries with: the initials of the
// first two words of its name ("European Union": "EU"), "?" for none.
std::string group_mark(std::string_view name);

// The group in play whose colour comes nearest to `colour` (proposed for
// group g) under any vision and checked light, when nearer than
// least_distinct: what the editor warns of.
struct ColourClash {
    uint8_t group = 0;
    Vision vision = Vision::normal;
    uint8_t light = 255;
    double distance = 0;
};
std::optional<ColourClash> colour_clash(const World& world, uint8_t g, Colour colour);

}  // namespace kestrova
