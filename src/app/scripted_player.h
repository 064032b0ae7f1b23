#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/order.h"

namespace kestrova {

class World;

// A player that is a program: before each day is played it gives the
// orders it wants, through execute(), as the player who leads its group,
// so that they are checked and recorded like a person's. It never writes
// the world itself.
class ScriptedPlayer {
public:
    virtual ~ScriptedPlayer() = default;
    // Called once a day, before the day is played.
    virtual void give_orders(World& world) = 0;
};

// The built-in strategies, by the name --strategy takes.
//
// strike-weakest: on the first of each month the strongest country of the
//   group (the largest power figure, the rules' weighted army; the lowest
//   index among equals) sends half of each kind of its travelling army
//   (the anti-aircraft never travels) at the weakest of its five nearest
//   enemy countries (the least power figure; nearest by the rules' own
//   distance between centres, which also sets the travel time). An enemy is
//   a country of another group that the computer player would attack: its
//   politic is the enemy of ours, or neutral while ours has no living enemy;
//   and it is not at war with a third party. A target the rules would send
//   nothing to (every movement slot busy, a wave still on its way there) is
//   passed over for the next weakest.
// idle: the group is led by the player, who gives no order at all; the
//   computer leaves its countries alone (a baseline: what the level's help
//   to a player's defence is worth by itself).
std::vector<std::string_view> strategy_names();
bool is_strategy(std::string_view name);
std::unique_ptr<ScriptedPlayer> make_strategy(std::string_view name, uint8_t group, Giver by);

// The strike-weakest rule's order for today, if it gives one: for tests and
// for writing the rule's orders out.
std::optional<Order> strike_weakest_order(const World& world, uint8_t group, Giver by);

// How many nearest enemy countries the strike-weakest rule looks at.
inline constexpr int strike_neighbours = 5;

}  // namespace kestrova
