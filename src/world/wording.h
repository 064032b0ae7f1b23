#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/event.h"

// Marks an English source text that the windows translate in the given
// context, so that the translation tools find it; it is the text itself.
// (The tools read it as QT_TRANSLATE_NOOP: src/CMakeLists.txt.)
#define KESTROVA_TRANSLATABLE(context, text) text

namespace kestrova {

class World;

// One wording of each thing the game shows that the rules leave unworded, in
// English. The windows translate these source texts (platform/wording_text.h)
// and only then fill in the names, which are never translated.

// Stands for a country an entry names that the table no longer holds.
inline constexpr std::string_view no_country_words = KESTROVA_TRANSLATABLE("Kestrova", "unknown");
// The country's name; nullptr when the index holds no country.
const std::string* country_name_of(const World& world, uint8_t id);

// The words for an event the rules write no text for, with %1 for the
// country's name and %2 for the other country's; "" for the kinds the rules
// word themselves.
std::string_view textless_event_format(const Event& event);

// The main window's title: in the editor, while a group is led by the
// player (%1 for its name, the group group_led_by names), in a game nobody
// plays (watched_game), or else.
std::string_view main_window_title_format(const World& world, uint8_t player = 1);
// The title of a game whose number is known, out of the editor: %1 the
// title above, %2 the number.
inline constexpr std::string_view numbered_title_format =
    KESTROVA_TRANSLATABLE("Kestrova", "%1 - game %2");

// What a file of a newer archive is refused with: %1 its version, %2 the
// newest this game reads.
inline constexpr std::string_view newer_archive_format =
    KESTROVA_TRANSLATABLE("Kestrova",
                          "This game was saved by a newer Kestrova (archive version %1; this "
                          "one reads up to %2).");

// The rules' boxes: the end of the game and the questions a drag on the map
// asks. The rules write them whole, in English (the log keeps them so); the
// windows show them translated, the name %1 stands for filled in again.
inline constexpr std::string_view world_conquered_format =
    KESTROVA_TRANSLATABLE("Kestrova", "%1 CONQUERED THE WHOLE WORLD! GAME OVER...");
// Who conquered the world when the winner's group is gone.
inline constexpr std::string_view somebody_words = KESTROVA_TRANSLATABLE("Kestrova", "Somebody");
inline constexpr std::string_view ideology_won_format = KESTROVA_TRANSLATABLE(
    "Kestrova",
    "One or several flavors of %1 have managed to convert the world to their ideology.\n\nGAME "
    "OVER");
inline constexpr std::string_view retreat_question_format = KESTROVA_TRANSLATABLE(
    "Kestrova",
    "Do you really wish to retreat to %1?\nYou'll lose about 10% of your troops in this "
    "operation.");
// Those of them that carry a name, for the windows that read them back.
inline constexpr std::array<std::string_view, 3> named_rule_formats = {
    world_conquered_format, ideology_won_format, retreat_question_format};

// The format with %1, %2, ... replaced by the arguments, untranslated (the
// headless runner's words).
std::string filled_in(std::string_view format, std::initializer_list<std::string_view> arguments);

}  // namespace kestrova
