#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/day.h"
#include "world/order.h"

namespace kestrova {

class Country;
class World;

// What the release of a primary-button drag on the map asks for.
enum class MapActionKind : uint8_t {
    none,          // frontier, sea, nothing allowed
    select,        // a plain click on a country
    retreat,       // ask whether the player's troops leave `from` for `to`
    four_attacks,  // the target is already fought over from four sides
    other_party,   // the target is at war with somebody else
    send,          // open the send dialog for (from, to)
};

struct MapAction {
    MapActionKind kind = MapActionKind::none;
    uint8_t from = 0, to = 0;
    // The alert to show before anything else; no alert when text is empty.
    std::string text;
    std::vector<std::string> buttons;
    int escape_index = 0;  // the button that changes nothing
};

// What follows once the action's alert (if any) was answered.
struct MapFollowUp {
    bool open_send = false;  // open the send dialog for (from, to)
    int select = -1;         // the country to select afterwards, -1 none
};

// The release of a drag from country index `from` (under the press point) to
// `to` (under the release point), in play.
MapAction release_action(const World& world, uint8_t from, uint8_t to);

// Carries out the answer to the action's alert (the button index; ignored
// when the action shows none): the retreat on "Yes!", the selection, whether
// the send dialog opens. The caller opens the dialog before selecting.
// The retreat goes through the door.
MapFollowUp follow_up(const World& world, const OrderDoor& door, const MapAction& action,
                      int answer);

// The targets a drag from `from` could go to, as the keys offer them: for a
// send, every country whose drag would open the send dialog or say why not
// (the four attacks, the other party's war); for a retreat, every country
// the retreat question would ask about. In index order.
enum class PairUse : uint8_t { send, retreat };
std::vector<uint8_t> pair_targets(const World& world, uint8_t from, PairUse use);

// The next (step 1) or previous (step -1) country after `from`, in index
// order and wrapping, whose group a player leads; nullopt when there is none.
std::optional<uint8_t> own_country_after(const World& world, uint8_t from, int step);

// Selecting a country from the map in play. Indices that name no country
// are ignored.
void select_country(const World& world, Selection& selection, uint8_t c);

struct DragLabels {
    std::string origin;  // drawn at the press point
    std::string target;  // drawn at the pointer
    // The day the troops would arrive, for a drag from a player's country to
    // another country: the target's label tells it too.
    std::optional<Calendar> arrival;
};
// The origin's name; the target's name with ", %d km" while both ends are on
// countries.
DragLabels drag_labels(const World& world, uint8_t from, uint8_t to);

// A press in the editor on country index c: paints it in the selected group
// (in the desktop's paint mode; the stroke goes through the door) or selects
// it, and posts what the other windows need. False when c names no country
// (frontier, sea, 255) or the stroke was refused, and nothing happened.
bool editor_press(const World& world, const OrderDoor& door, Selection& selection, uint8_t c,
                  bool paint);

struct ScrollPoint {
    int x = 0, y = 0;
    bool operator==(const ScrollPoint&) const = default;
};
// offset + delta kept within [0, range_max] on each axis; a negative maximum
// (a window larger than the map) allows only 0.
ScrollPoint scroll_step(ScrollPoint offset, ScrollPoint delta, ScrollPoint range_max);

}  // namespace kestrova
