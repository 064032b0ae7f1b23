#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "world/event.h"
#include "world/event_wording.h"

namespace kestrova {

class World;

// The core's wording (world/wording.h), translated: the one place the
// windows take it from.

// A source text of the core in the player's language.
QString translated(std::string_view source);
// The country's name, or the words for one the table no longer holds.
QString country_name_text(const World& world, uint8_t id);
// An event the rules write no text for, in words; "" for the other kinds.
QString textless_event_text(const World& world, const Event& event);
// The rules' line templates in the player's language.
LineTranslation translated_lines();
// The rules' line for the event in the player's language: read back into
// its names and worded again, or as written when it cannot be read.
QString event_line_text(const World& world, const Event& event, std::string_view text,
                        const LineTranslation& lines);
// A date of the game as the player's language writes it ("March 12, 2066",
// "12 mars 2066", "12. März 2066").
QString date_words(int32_t year, int32_t month, int32_t day_of_month);
// "January" for 1 ... "December" for 12, translated; "" for any other number.
QString month_text(int32_t month);
// A text the rules wrote whole in English (world/wording.h): a box's text
// or button, a refusal), in the player's language, the name it holds kept.
QString rule_words(std::string_view english);
// The main window's title as the world stands.
QString main_window_title(const World& world, uint8_t player = 1);
// Why a file of a newer archive does not load.
QString newer_archive_message(int32_t version);

}  // namespace kestrova
