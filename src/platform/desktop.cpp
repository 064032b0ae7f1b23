#include "platform/desktop.h"

#include "platform/pictures.h"
#include "world/group.h"

namespace kestrova {

void Desktop::load_flags() {
    day& today = world.today;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        if (!group) continue;
        flags[size_t(g)] = placeholder_flag();
        load_flag(today, group->flag_file, flags[size_t(g)]);
    }
}

}  // namespace kestrova
