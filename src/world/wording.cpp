/*
 * Chooses the English texts for events and for the window's title, and puts names into their
 * numbered places. Choosing and filling are separate steps, so a format can be translated in
 * between.
 */
#include "world/wording.h"

#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"
#include "world/world.h"

namespace kestrova {

const std::string* country_name_of(const World& world, uint8_t id) {
    // Tested first because this id stands for no country and must not be looked up.
    if (id == no_index) return nullptr;
    const Country* c = world.countries[id].get();
    return c ? &c->name : nullptr;
}

std::string_view textless_event_format(const Event& event) {
    switch (event.kind) {
        case EventKind::nuclear_strike:
            return KESTROVA_TRANSLATABLE("Kestrova", "Nuclear strike on %1 from %2");
        case EventKind::attack_repelled:
            // An attack held against an uprising comes from no country.
            return event.other == no_index ? KESTROVA_TRANSLATABLE("Kestrova", "%1 held against its resistance")
                                           : KESTROVA_TRANSLATABLE("Kestrova", "%1 held against the attack from %2");
        default:
            return {};
    }
}

std::string_view main_window_title_format(const World& world, uint8_t player) {
    // The order decides: editing wins over a led group, and a led group over a watched game.
    if (world.today.editing == 1) return KESTROVA_TRANSLATABLE("Kestrova", "QV - Editing Scenario");
    if (group_led_by(world, player)) return KESTROVA_TRANSLATABLE("Kestrova", "QV - playing with %1");
    if (watched_game(world))
        return KESTROVA_TRANSLATABLE("Kestrova", "Kestrova - watching the computer play");
    return "Kestrova";
}

std::string filled_in(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string out;
    size_t room = format.size();
    for (const std::string_view a : arguments) room += a.size();
    out.reserve(room);
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        if (c == '%' && at + 1 < format.size() && format[at + 1] >= '1' && format[at + 1] <= '9') {
            // One digit only: "%10" is %1 followed by a 0. With a single argument, "%2" stays in
            // the text as written.
            const size_t n = size_t(format[at + 1] - '1');
            if (n < arguments.size()) {
                // The inserted text is not scanned again, so a name containing "%1" comes out
                // unchanged.
                out += *(arguments.begin() + std::ptrdiff_t(n));
                ++at;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace kestrova
