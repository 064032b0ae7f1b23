/*
 * Turns drags and presses on the map into selections, questions and orders. release_action judges
 * a drag and returns an action with its question and buttons, changing nothing; follow_up takes
 * that action with the answer and says what to select or open, sending an order through the door
 * only for a confirmed retreat. pair_targets asks release_action about each candidate, so its list
 * follows the rules of the drag. editor_press serves the editor, where a press either paints a
 * country or selects it.
 */
#include "map/map_interaction.h"

#include <algorithm>

#include "map/country_report.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/services.h"
#include "world/wording.h"
#include "world/world.h"

namespace kestrova {

namespace {

// The country at index c, or null for the frontier, the sea, and indices
// outside the world's range or without a record.
const Country* country_of(const World& world, uint8_t c) {
    const day& today = world.today;
    if (c <= 1 || c < today.first_country || c > today.last_country) return nullptr;
    return world.countries[c].get();
}

const Group* group_of(const World& world, const Country& c) {
    return world.groups[c.group].get();
}

// A country whose group record is missing counts as having no player.
bool has_player(const World& world, const Country& c) {
    const Group* g = group_of(world, c);
    return g && g->player != 0;
}

// A refused order's reason, in an alert: the map has no line of its own.
bool told(const World& world, const CommandResult& result) {
    // Without services the refusal is not shown, but the caller still gets false.
    if (!result.ok() && world.today.services)
        world.today.services->alert(refusal_text(result.refusal),
                                    {KESTROVA_TRANSLATABLE("Kestrova", "OK")});
    return result.ok();
}

MapAction make(MapActionKind kind, uint8_t from, uint8_t to) {
    MapAction a;
    a.kind = kind;
    a.from = from;
    a.to = to;
    return a;
}

}  // namespace

MapAction release_action(const World& world, uint8_t from, uint8_t to) {
    const Country* origin = country_of(world, from);
    const Country* target = country_of(world, to);
    // A press and release on one country is a click. It is handled before the null checks, so a
    // click on the sea ends as none here.
    if (from == to) return make(origin ? MapActionKind::select : MapActionKind::none, from, to);
    // Both group records must exist, since the rules below compare the two sides.
    if (!origin || !target || !group_of(world, *origin) || !group_of(world, *target))
        return make(MapActionKind::none, from, to);

    if (!has_player(world, *origin)) {
        // Only the troops of the target's group fight on the origin's soil
        // when it attacked there: any other retreat would hand the player
        // somebody else's army.
        if (has_player(world, *target) && origin->war == 1 &&
            origin->attacker_group == target->group) {
            // The drag runs from the battlefield to the troops' home, so the target named in the
            // question is where they return.
            MapAction a = make(MapActionKind::retreat, from, to);
            a.text = filled_in(retreat_question_format, {target->name});
            // The order of the buttons is a contract with follow_up, which takes answer 1 as
            // consent; escape gives 0, the refusal.
            a.buttons = {KESTROVA_TRANSLATABLE("Kestrova", "No"),
                         KESTROVA_TRANSLATABLE("Kestrova", "Yes!")};
            a.escape_index = 0;
            return a;
        }
        return make(MapActionKind::none, from, to);
    }

    int n = 0;
    // The origin is left out of the count, so a country that is already one of four attackers
    // finds n = 3 and may send more. Moves within one group are not attacks and leave n at 0.
    if (target->group != origin->group)
        for (const Country* attacker : target->attacker)
            if (attacker && attacker != origin) ++n;
    if (n >= 4) {
        MapAction a = make(MapActionKind::four_attacks, from, to);
        a.text = KESTROVA_TRANSLATABLE("Kestrova",
                                       "Country already suffers from four different attacks");
        a.buttons = {KESTROVA_TRANSLATABLE("Kestrova", "Shame")};
        return a;
    }
    // Only the last slot is looked at: when it is in use the drag does nothing, and no question is
    // asked.
    if (origin->target[Country::slot_count - 1]) return make(MapActionKind::none, from, to);
    // This is a warning, not a ban. An attack by the origin's own group does not raise it, so
    // reinforcing one's own side goes straight to send.
    if (target->war == 1 && target->attacker_group != origin->group &&
        target->group != origin->group) {
        MapAction a = make(MapActionKind::other_party, from, to);
        a.text = KESTROVA_TRANSLATABLE(
            "Kestrova",
            "Country already under attack by another party! Your troops won't be able to "
            "attack unless the other have finished fighting...");
        a.buttons = {KESTROVA_TRANSLATABLE("Kestrova", "Go on !"),
                     KESTROVA_TRANSLATABLE("Kestrova", "Sorry...")};
        // Here consent is button 0, unlike the retreat question, so escape must give 1.
        a.escape_index = 1;
        return a;
    }
    return make(MapActionKind::send, from, to);
}

// The answer is the index of the pressed button, and matters only for the two kinds that ask a
// real choice.
MapFollowUp follow_up(const World& world, const OrderDoor& door, const MapAction& action,
                      int answer) {
    MapFollowUp f;
    switch (action.kind) {
        case MapActionKind::none:
            break;
        case MapActionKind::select:
            f.select = action.from;
            break;
        case MapActionKind::retreat:
            if (answer == 1) {
                // The leader of the country the troops go home to calls them back.
                if (country_of(world, action.from) && country_of(world, action.to)) {
                    // The action holds only indices, so both countries were looked up again before
                    // being dereferenced here. A home without a group gives player 0.
                    const Group* home = group_of(world, *country_of(world, action.to));
                    const Giver by = Giver::player(home ? home->player : 0);
                    told(world, door({by, RetreatTroops{action.from, action.to}}));
                }
            }
            break;
        case MapActionKind::four_attacks:
            // After the alert the selection goes to the sender, not to the crowded target.
            f.select = action.from;
            break;
        case MapActionKind::other_party:
            if (answer != 0) break;
            f.open_send = true;
            f.select = action.to;
            break;
        case MapActionKind::send:
            // No troops leave yet: the target is selected and the send window is asked for.
            f.open_send = true;
            f.select = action.to;
            break;
    }
    return f;
}

std::vector<uint8_t> pair_targets(const World& world, uint8_t from, PairUse use) {
    std::vector<uint8_t> out;
    const day& today = world.today;
    for (int t = today.first_country; t <= today.last_country; ++t) {
        if (t == from) continue;
        // The four_attacks and other_party kinds count as fitting for a send, so such a target is
        // still listed and choosing it can bring up the explanation.
        const MapActionKind kind = release_action(world, from, uint8_t(t)).kind;
        const bool fits = use == PairUse::retreat
                              ? kind == MapActionKind::retreat
                              : kind == MapActionKind::send || kind == MapActionKind::other_party ||
                                    kind == MapActionKind::four_attacks;
        if (fits) out.push_back(uint8_t(t));
    }
    return out;
}

std::optional<uint8_t> own_country_after(const World& world, uint8_t from, int step) {
    const day& today = world.today;
    const int first = today.first_country, last = today.last_country;
    if (last < first) return std::nullopt;
    const int span = last - first + 1;
    // From a selection outside the range, the walk starts at its edge.
    int at = std::clamp(int(from), first - 1, last + 1);
    for (int k = 0; k < span + 1; ++k) {
        // Only the sign of step counts, and 0 walks backward. The wrap makes a ring of the range:
        // in 2..5 a step forward from 5 reaches 6 and becomes 2, and a step back from 2 becomes 5.
        at += step > 0 ? 1 : -1;
        if (at > last) at = first;
        if (at < first) at = last;
        const Country* c = country_of(world, uint8_t(at));
        if (c && has_player(world, *c) && at != from) return uint8_t(at);
    }
    // The only own country is the selected one: it stays.
    const Country* c = country_of(world, from);
    if (c && has_player(world, *c)) return from;
    return std::nullopt;
}

void select_country(const World& world, Selection& selection, uint8_t c) {
    const Country* country = country_of(world, c);
    // An invalid index leaves the old selection whole. Country and group change together so that
    // they always match after a successful pick.
    if (!country) return;
    selection.selected_country = c;
    selection.selected_group = country->group;
}

DragLabels drag_labels(const World& world, uint8_t from, uint8_t to) {
    const Country* origin = country_of(world, from);
    const Country* target = country_of(world, to);
    DragLabels labels;
    if (origin) labels.origin = origin->name;
    if (target) labels.target = target->name;
    if (origin && target)
        labels.target += ", " + std::to_string(Country::FindDistance(origin, target)) + " km";
    // The arrival is forecast only for an origin that has a player; other drags show names and
    // distance alone.
    if (origin && target && origin != target && has_player(world, *origin))
        labels.arrival = send_arrival(world, origin, target);
    return labels;
}

bool editor_press(const World& world, const OrderDoor& door, Selection& selection, uint8_t c,
                  bool paint) {
    const Country* country = country_of(world, c);
    // Index 255 is refused even if the world's range were to reach it.
    if (!country || c == 255) return false;
    const day& today = world.today;
    if (paint) {
        // No group to paint with: the press paints nothing, and says why.
        if (!told(world, door({Giver::editor(), Paint{c, selection.selected_group}})))
            return false;
        // Posted only once the door has accepted the order, with the country's own zone so that
        // the receiver knows which area changed. The selection stays as it was, ready for the next
        // stroke.
        Message refresh(code::zone_changed);
        refresh.add_rect("zone", country->zone);
        if (today.services) today.services->post_message(WindowId::main_window, refresh);
        return true;
    }
    // The selection is complete before the message is posted, so the edit window reads the new
    // country when it handles it. The politic keeps its old value when the group record is
    // missing.
    selection.selected_country = c;
    selection.selected_group = country->group;
    if (const Group* g = group_of(world, *country)) selection.selected_politic = g->politic;
    if (today.services)
        today.services->post_message(WindowId::edit_window, Message(code::select_edited));
    return true;
}

ScrollPoint scroll_step(ScrollPoint offset, ScrollPoint delta, ScrollPoint range_max) {
    const auto axis = [](int at, int by, int max) {
        // The sum is taken in 64 bits because a large offset plus a large step could overflow an
        // int.
        const int64_t v = int64_t(at) + int64_t(by);
        // A view larger than its content may give a negative maximum; raising it to 0 keeps the
        // clamp's bounds in order and pins the offset at 0. At 90, a step of 30 with a maximum of
        // 100 stops at 100.
        return int(std::clamp<int64_t>(v, 0, std::max(max, 0)));
    };
    return {axis(offset.x, delta.x, range_max.x), axis(offset.y, delta.y, range_max.y)};
}

}  // namespace kestrova
