/*
 * Routes orders, works out the colours groups are shown in, and loads their flags. An order meets
 * the door first, then the network, and reaches the local rules only when neither takes it. Group
 * colours depend on the palette and on whose side the viewpoint takes.
 */
#include "platform/desktop.h"

#include <string>
#include <vector>

#include "platform/pictures.h"
#include "simulation/command.h"
#include "world/alert_rules.h"
#include "world/event.h"
#include "world/group.h"

namespace kestrova {

CommandResult Desktop::order(const Order& order) {
    if (!door_open) return {Refusal::door_shut};
    if (network_door) return network_door(order);
    return execute(world_, order);
}

uint8_t Desktop::palette_viewpoint() const {
    const uint8_t player = player_group(world, local_player);
    if (player != no_index) return player;
    const uint8_t g = selection.selected_group;
    // A selection outside the in-use range, or on an empty slot, gives no viewpoint.
    return g >= world.today.first_group && g <= world.today.last_group && world.groups[g]
               ? g
               : no_index;
}

Colour Desktop::group_colour(uint8_t g) const {
    return shown_colour(world, palette, g, palette_viewpoint());
}

QColor Desktop::group_qcolour(uint8_t g) const {
    const Colour c = group_colour(g);
    return QColor(c.red, c.green, c.blue);
}

void Desktop::load_flags() {
    const day& today = world.today;
    std::vector<std::string> missing;
    // An int counter, so that a last_group of 255 still ends the loop; a uint8_t would wrap to 0.
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        if (!group) continue;
        // Replaces the picture of an earlier load before the file is tried.
        flags[size_t(g)] = placeholder_flag();
        // A group made in the editor has no flag file: it shows the grey box.
        if (group->flag_file.empty()) continue;
        if (std::string path = read_flag(today, group->flag_file, flags[size_t(g)]); !path.empty())
            missing.push_back(std::move(path));
    }
    // Told once, however many are missing.
    missing_flags_alert(missing);
}

}  // namespace kestrova
