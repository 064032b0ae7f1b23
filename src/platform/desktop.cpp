#include "platform/desktop.h"

#include <string>
#include <vector>

#include "platform/pictures.h"
#include "simulation/command.h"
#include "world/group.h"

namespace kestrova {

CommandResult Desktop::order(const Order& order) {
    if (!door_open) return {Refusal::door_shut};
    return execute(world_, order);
}

void Desktop::load_flags() {
    const day& today = world.today;
    std::vector<std::string> missing;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        if (!group) continue;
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
