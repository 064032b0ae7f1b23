#include "simulation/command.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "world/country.h"
#include "world/group.h"

namespace kestrova {

namespace {

CommandObserver& observer() {
    static CommandObserver current;
    return current;
}

constexpr CommandResult done{};
constexpr CommandResult refused(Refusal why) {
    return CommandResult{why};
}

Country* country_at(World& world, uint8_t c) {
    const day& today = world.today;
    if (c < today.first_country || c > today.last_country) return nullptr;
    return world.countries[c].get();
}

bool any_negative(const Army& a) {
    return a.infantry < 0 || a.tank < 0 || a.marine < 0 || a.airforce < 0 || a.missile < 0 ||
           a.nuke < 0 || a.dca < 0;
}

bool climate_in_range(const std::optional<uint8_t>& v) {
    return !v || (*v >= 1 && *v <= 5);
}

// The calls into the country's movements and purchases, each in one place.
void send_army(Country& from, Country& to, const Army& a) {
    from.send_troops(&to, a.infantry, a.tank, a.marine, a.airforce, a.missile, a.nuke);
}

void retreat_army(Country& from, Country& to) {
    from.Retreat(&to);
}

bool buy_army(Country& country, const Army& a) {
    return country.buy(a.infantry, a.tank, a.marine, a.airforce, a.missile, a.nuke, a.dca) != 0;
}

struct Carry {
    World& world;

    CommandResult operator()(const SendTroops& c) const {
        Country* from = country_at(world, c.from);
        Country* to = country_at(world, c.to);
        if (!from || !to) return refused(Refusal::no_such_country);
        if (from == to) return refused(Refusal::same_country);
        if (any_negative(c.army)) return refused(Refusal::negative_amount);
        send_army(*from, *to, c.army);
        return done;
    }

    CommandResult operator()(const RetreatTroops& c) const {
        Country* from = country_at(world, c.from);
        Country* to = country_at(world, c.to);
        if (!from || !to) return refused(Refusal::no_such_country);
        if (from == to) return refused(Refusal::same_country);
        retreat_army(*from, *to);
        return done;
    }

    CommandResult operator()(const Buy& c) const {
        Country* country = country_at(world, c.country);
        if (!country) return refused(Refusal::no_such_country);
        if (any_negative(c.army)) return refused(Refusal::negative_amount);
        return buy_army(*country, c.army) ? done : refused(Refusal::cannot_pay);
    }

    CommandResult operator()(const SetOrders& c) const {
        Country* country = country_at(world, c.country);
        if (!country) return refused(Refusal::no_such_country);
        if (!climate_in_range(c.climate_rainfall) || !climate_in_range(c.climate_temperature))
            return refused(Refusal::out_of_range);
        if (c.climate_temperature) country->climate_temperature = *c.climate_temperature;
        if (c.climate_rainfall) country->climate_rainfall = *c.climate_rainfall;
        // The setter holds the rate within its bounds.
        if (c.tax) country->set_tax(*c.tax);
        return done;
    }

    CommandResult operator()(const SetSpeed& c) const {
        if (c.pulses_per_day < 1 || c.pulses_per_day > 10 || c.extra_days_per_step < 0 ||
            c.extra_days_per_step > 99)
            return refused(Refusal::out_of_range);
        world.today.pulses_per_day = c.pulses_per_day;
        world.today.extra_days_per_step = c.extra_days_per_step;
        return done;
    }

    CommandResult operator()(const SetLevel& c) const {
        if (c.level > 2) return refused(Refusal::out_of_range);
        world.today.level = c.level;
        return done;
    }

    CommandResult operator()(const TogglePause&) const {
        day& today = world.today;
        today.paused = today.paused == 0 ? 1 : 0;
        return done;
    }

    CommandResult operator()(const StartAs& c) const {
        day& today = world.today;
        Group* group = c.group >= today.first_group && c.group <= today.last_group
                           ? world.groups[c.group].get()
                           : nullptr;
        if (!group) return refused(Refusal::no_such_group);
        group->player = 1;
        today.selected_group = c.group;
        for (int i = today.first_country; i <= today.last_country; ++i) {
            const Country* country = world.countries[size_t(i)].get();
            if (country && country->group == c.group) {
                today.selected_country = uint8_t(i);
                break;
            }
        }
        // The clock starts last, once the player's group and country are set.
        today.playing = 1;
        today.paused = 0;
        return done;
    }

    CommandResult operator()(const EnterEditor&) const {
        day& today = world.today;
        if (today.editing == 1) return refused(Refusal::already_editing);
        today.editing = 1;
        today.paused = 1;
        today.playing = 0;
        today.extra_days_per_step = 1;
        return done;
    }

    CommandResult operator()(const LeaveEditor&) const {
        day& today = world.today;
        if (today.editing != 1) return refused(Refusal::not_editing);
        today.editing = 0;
        today.paused = 0;
        today.playing = 1;
        return done;
    }
};

}  // namespace

const char* refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::none:
            return "";
        case Refusal::no_such_country:
            return "There is no such country.";
        case Refusal::same_country:
            return "A country cannot give orders to itself.";
        case Refusal::negative_amount:
            return "Amounts cannot be negative.";
        case Refusal::cannot_pay:
            return "The treasury cannot pay for this.";
        case Refusal::no_such_group:
            return "There is no such group.";
        case Refusal::out_of_range:
            return "A figure is out of its range.";
        case Refusal::already_editing:
            return "The editor is already open.";
        case Refusal::not_editing:
            return "The editor is not open.";
    }
    return "";
}

CommandResult execute(World& world, const Command& command) {
    const CommandResult result = std::visit(Carry{world}, command);
    if (const CommandObserver& watch = observer()) watch(world, command, result);
    return result;
}

CommandObserver set_command_observer(CommandObserver next) {
    return std::exchange(observer(), std::move(next));
}

}  // namespace kestrova
