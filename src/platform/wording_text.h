#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "world/event.h"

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
// "January" for 1 ... "December" for 12, translated; "" for any other number.
QString month_text(int32_t month);
// The main window's title as the world stands.
QString main_window_title(const World& world, uint8_t player = 1);
// Why a file of a newer archive does not load.
QString newer_archive_message(int32_t version);

}  // namespace kestrova
