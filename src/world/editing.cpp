#include "world/editing.h"

namespace kestrova {

namespace {

// The index a reference to group or politic d or last holds once the record
// of last has moved into slot d and d's members went to first.
uint8_t shuffled(uint8_t index, uint8_t d, uint8_t first, uint8_t last) {
    if (index == d) return first;
    if (index == last) return d;
    return index;
}

void copy_group_record(const Group& from, Group& to) {
    to.name = from.name;
    to.politic = from.politic;
    to.colour = from.colour;
    to.flag_file = from.flag_file;
    to.power_total = from.power_total;
    to.power_share = from.power_share;
    to.alive = from.alive;
    to.player = from.player;
}

// Why slot d of a table whose slots first..last are in use cannot be
// deleted, or done when it can.
template <class Table>
EditOutcome deletable(const Table& table, uint8_t d, uint8_t first, uint8_t last) {
    if (last <= first) return EditOutcome::last_one;
    if (d < first || d > last || !table[d] || !table[last]) return EditOutcome::at_limit;
    return EditOutcome::done;
}

// Before last's record moves into slot d: d's past keeps its own name and
// colour as a retired group (only when there is any), and last's follows its
// record.
void renumber_past(World& world, uint8_t d, uint8_t last) {
    day& today = world.today;
    const bool has_past = today.chronicle.names_group(d) || today.statistics.names_group(d) ||
                          today.month_tally.names_group(d);
    GroupRenumbering to{d, last, no_index};
    if (has_past) to.retired = retire_group(today.retired_groups, *world.groups[d]);
    today.chronicle.renumber_groups(to);
    today.statistics.renumber_groups(to);
    today.month_tally.renumber_groups(to);
    today.groups_renumbered += 1;
}

// The country or group of the in-use range at index i; null for no_index,
// or for a placeholder outside the range.
Country* country_in_use(World& world, uint8_t i) {
    const day& today = world.today;
    return i >= today.first_country && i <= today.last_country ? world.countries[i].get() : nullptr;
}
Group* group_in_use(World& world, uint8_t i) {
    const day& today = world.today;
    return i >= today.first_group && i <= today.last_group ? world.groups[i].get() : nullptr;
}

}  // namespace

bool follow_selected_country(const World& world, Selection& selection) {
    const Country* country = world.countries[selection.selected_country].get();
    if (!country) return false;
    selection.selected_group = country->group;
    const Group* group = world.groups[selection.selected_group].get();
    if (!group) return false;
    selection.selected_politic = group->politic;
    return true;
}

EditOutcome add_group(World& world, uint8_t joining) {
    day& today = world.today;
    if (today.last_group >= max_editor_index) return EditOutcome::at_limit;
    const auto g = uint8_t(today.last_group + 1);
    world.add_group(0, "New Group", g, Colour{0, 255, 0, 0}, 0, "");
    today.last_group = g;
    if (Country* c = country_in_use(world, joining)) c->set_group(g);
    return EditOutcome::done;
}

EditOutcome delete_group(World& world, uint8_t d, uint8_t moving) {
    day& today = world.today;
    const uint8_t first = today.first_group, last = today.last_group;
    if (const EditOutcome why = deletable(world.groups, d, first, last); why != EditOutcome::done)
        return why;

    // The two passes of the owners run as one: an owner d goes to first and
    // an owner last to d, which is the same as first moving d's countries
    // away before last's move in.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        Country* c = world.countries[i].get();
        if (!c) continue;
        const uint8_t owner = shuffled(c->group, d, first, last);
        if (owner != c->group) c->set_group(owner);
        c->origin_group = shuffled(c->origin_group, d, first, last);
        c->attacker_group = shuffled(c->attacker_group, d, first, last);
    }
    renumber_past(world, d, last);
    if (d != last) copy_group_record(*world.groups[last], *world.groups[d]);
    today.last_group = uint8_t(last - 1);

    if (Country* c = country_in_use(world, moving)) c->set_group(first);
    return EditOutcome::done;
}

EditOutcome add_politic(World& world, uint8_t taking) {
    day& today = world.today;
    if (today.last_politic >= max_editor_index) return EditOutcome::at_limit;
    const auto p = uint8_t(today.last_politic + 1);
    world.add_politic("New Politic", p);
    today.last_politic = p;
    if (Group* g = group_in_use(world, taking)) g->politic = p;
    return EditOutcome::done;
}

EditOutcome delete_politic(World& world, uint8_t d, uint8_t following) {
    day& today = world.today;
    const uint8_t first = today.first_politic, last = today.last_politic;
    if (const EditOutcome why = deletable(world.politics, d, first, last); why != EditOutcome::done)
        return why;

    for (int i = today.first_group; i <= today.last_group; ++i)
        if (Group* g = world.groups[i].get()) g->politic = shuffled(g->politic, d, first, last);

    today.chronicle.renumber_politics(d, last);
    if (d != last) {
        Politic& slot = *world.politics[d];
        slot = *world.politics[last];
        slot.id = d;
    }
    // Entry d now stands for the moved politic, so it takes the attitude
    // toward it; the old last entry falls out of use and is cleared for a
    // politic added there later.
    today.last_politic = uint8_t(last - 1);
    for (int i = first; i <= today.last_politic; ++i) {
        Politic* p = world.politics[i].get();
        if (!p) continue;
        p->relations[d] = p->relations[last];
        p->relations[last] = 0;
    }

    if (Group* g = group_in_use(world, following)) g->politic = first;
    return EditOutcome::done;
}

}  // namespace kestrova
