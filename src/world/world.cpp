/*
 * Rebuilds parts of a live world in place, one country in its fixed slot or the whole game's
 * state, so the day and tables stay at the same addresses.
 */
#include "world/world.h"

namespace kestrova {

Country* World::replace_country(const Country& source) {
    if (&source.today != &today || &source.groups != &groups || &source.countries != &countries ||
        &source.politics != &politics || &source.weapons != &weapons)
        return nullptr;
    // Without this, a source that is already the entry would be destroyed before it is copied.
    if (countries[source.id].get() == &source) return countries[source.id].get();
    // Old and new share one slot, so the old country must be destroyed before the new one is built
    // there.
    countries[source.id].reset();
    void* slot = country_block_.get() + size_t(source.id) * country_stride;
    countries[source.id].reset(new (slot) Country(source));
    today.ownership_epoch += 1;
    return countries[source.id].get();
}

void World::reset() {
    for (auto& c : countries) c.reset();
    for (auto& g : groups) g.reset();
    for (auto& p : politics) p.reset();
    for (auto& w : weapons) w.reset();

    // Everything of the game goes back to a new day's; what belongs to the
    // program, not the game, is kept.
    Services* services = today.services;
    // Moved out first, since assigning the new day below replaces these members.
    DataFolder folder = std::move(today.folder());
    auto on_history = std::move(today.on_history);
    auto on_event = std::move(today.on_event);
    today = day(1970);
    today.services = services;
    today.folder() = std::move(folder);
    today.on_history = std::move(on_history);
    today.on_event = std::move(on_event);
    rng = GameRng();
    record.clear();
    seats = SeatTable{};
    game_number = 0;
}

}  // namespace kestrova
