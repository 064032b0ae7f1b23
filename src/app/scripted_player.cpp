/*
 * Turns a strategy name into a player object and works out the orders that player gives. The
 * factory returns either a player that does nothing or one that, on each call, asks the strike
 * rule for an order and passes it to execute(). The rule itself only reads the world: it picks the
 * group's strongest country, gathers hostile countries, narrows them by distance and then by
 * power, and returns the first order that check() accepts. The players keep no state between days
 * beyond their group and giver.
 */
#include "app/scripted_player.h"

#include <algorithm>
#include <array>

#include "simulation/command.h"
#include "world/country.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/world.h"

namespace kestrova {

namespace {

const Politic* politic_of(const World& world, const Group* group) {
    return group ? world.politics[group->politic].get() : nullptr;
}

// Whether the computer player of group `mine` would see group `other` as
// fair game: by ideology alone, as its own search judges it.
struct Hostility {
    // The scan stops at the first living enemy politic, since one is enough to rule out neutral
    // targets. The result is a snapshot, so build a new object once politics or relations change.
    Hostility(const World& world, uint8_t mine) : world(world) {
        const day& today = world.today;
        const Group* own = world.groups[mine].get();
        politic = politic_of(world, own);
        if (!politic) return;
        for (int j = today.first_politic; j <= today.last_politic && !has_enemy; ++j) {
            const Politic* p = world.politics[size_t(j)].get();
            has_enemy = p && p->alive && politic->relation_to(uint8_t(j)) == ennemy_relation;
        }
    }

    bool operator()(uint8_t other) const {
        // Without a politic of our own there is no relation to judge by, so nobody is hostile.
        if (!politic) return false;
        // An empty group slot counts as a friend, so its countries are not struck.
        const Group* owner = world.groups[other].get();
        const uint8_t relation =
            owner ? politic->relation_to(owner->politic) : uint8_t(friend_relation);
        return relation == ennemy_relation || (relation == neutral_relation && !has_enemy);
    }

    const World& world;
    const Politic* politic = nullptr;
    bool has_enemy = false;
};

class StrikeWeakest : public ScriptedPlayer {
public:
    StrikeWeakest(uint8_t group, Giver by) : group_(group), by_(by) {}
    void give_orders(World& world) override {
        if (const auto order = strike_weakest_order(world, group_, by_)) execute(world, *order);
    }

private:
    uint8_t group_;
    Giver by_;
};

class Idle : public ScriptedPlayer {
public:
    void give_orders(World&) override {}
};

}  // namespace

std::vector<std::string_view> strategy_names() {
    return {"strike-weakest", "idle"};
}

bool is_strategy(std::string_view name) {
    const auto names = strategy_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An unknown name gives null, which the caller must handle.
std::unique_ptr<ScriptedPlayer> make_strategy(std::string_view name, uint8_t group, Giver by) {
    if (name == "strike-weakest") return std::make_unique<StrikeWeakest>(group, by);
    if (name == "idle") return std::make_unique<Idle>();
    return nullptr;
}

std::optional<Order> strike_weakest_order(const World& world, uint8_t group, Giver by) {
    const day& today = world.today;
    if (today.day_of_month != 1) return std::nullopt;
    // The range test must come before the lookup, which indexes the groups directly.
    if (group < today.first_group || group > today.last_group || !world.groups[group])
        return std::nullopt;

    const Country* strongest = nullptr;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (c && c->group == group && (!strongest || c->power_figure() > strongest->power_figure()))
            strongest = c;
    }
    if (!strongest) return std::nullopt;

    const Hostility hostile(world, group);
    struct Candidate {
        int32_t distance;
        int32_t power;
        const Country* country;
    };
    std::vector<Candidate> enemies;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->group == group || !hostile(c->group)) continue;
        // Another party's war there would make our troops a fifth attacker
        // or send them home.
        if (c->war != 0 && !(c->attacker[0] && c->attacker[0]->group == group)) continue;
        enemies.push_back({Country::FindDistance(strongest, c), c->power_figure(), c});
    }
    // Nearest first, by index among equals (the list is in index order).
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // The min matters: resizing a shorter list up to five would append entries with a null
    // country, which the loop below dereferences. With distances 4, 6, 6, 9, 12, 15 and powers 80,
    // 50, 50, 70, 90, 10, the last is cut despite being weakest, and the first country at distance
    // 6 is tried first.
    enemies.resize(std::min<size_t>(enemies.size(), strike_neighbours));
    // Then weakest first, the nearer among equals.
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const Candidate& a, const Candidate& b) { return a.power < b.power; });

    const Army half{strongest->infantry / 2, strongest->tank / 2,    strongest->marine / 2,
                    strongest->airforce / 2, strongest->missile / 2, strongest->nuke / 2,
                    0};
    // At most one order results; if every target fails the check, the month passes without a
    // strike.
    for (const Candidate& target : enemies) {
        Order order{by, SendTroops{strongest->id, target.country->id, half}};
        if (check(world, order).ok()) return order;
    }
    return std::nullopt;
}

}  // namespace kestrova
