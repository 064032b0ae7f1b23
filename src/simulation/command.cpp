/*
 * Takes an order from a player or the editor, decides whether it may stand, and changes the world
 * if so. check() runs the Refuse visitor, which asks whether the rules allow the command, then
 * Authority, which asks whether this giver may give it. execute() calls check(), lets Carry make
 * the change and adds the order with its outcome to the world's record. Authority and Carry mostly
 * use looked-up pointers untested, so Refuse must have passed the command first. A new command
 * needs an overload in both Refuse and Carry, or std::visit does not compile.
 */
#include "simulation/command.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "world/country.h"
#include "world/editing.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/text.h"
#include "world/wording.h"

namespace kestrova {

namespace {

// Read-only through a read-only world, writable through the world execute()
// changes.
template <class W>
auto country_at(W& world, uint8_t c) -> decltype(world.countries[c].get()) {
    // Gives null both for an index outside first to last, both ends included, and for an empty
    // slot between them. The range is tested before the array is read, so a caller may pass an
    // index it has not checked.
    const day& today = world.today;
    if (c < today.first_country || c > today.last_country) return nullptr;
    return world.countries[c].get();
}

template <class W>
auto group_at(W& world, uint8_t g) -> decltype(world.groups[g].get()) {
    const day& today = world.today;
    if (g < today.first_group || g > today.last_group) return nullptr;
    return world.groups[g].get();
}

template <class W>
auto politic_at(W& world, uint8_t p) -> decltype(world.politics[p].get()) {
    const day& today = world.today;
    if (p < today.first_politic || p > today.last_politic) return nullptr;
    return world.politics[p].get();
}

// Zero counts as allowed, so an order can leave an arm out, or even name no troops at all.
bool any_negative(const Army& a) {
    return a.infantry < 0 || a.tank < 0 || a.marine < 0 || a.airforce < 0 || a.missile < 0 ||
           a.nuke < 0 || a.dca < 0;
}

// An absent value passes: Carry then leaves the setting as it is.
bool climate_in_range(const std::optional<uint8_t>& v) {
    return !v || (*v >= 1 && *v <= 5);
}

// NaN and the infinities pass every comparison a bound makes, or fail it
// where no bound can hold them: they are refused before any.
bool all_finite(std::initializer_list<double> figures) {
    for (const double v : figures)
        if (!std::isfinite(v)) return false;
    return true;
}

// What a window shows and a save keeps as a text.
bool all_text(std::initializer_list<const std::string*> texts) {
    // NUL is looked for apart because U+0000 is valid UTF-8, so a check of the encoding need not
    // catch it.
    for (const std::string* t : texts)
        if (t->find('\0') != std::string::npos || first_invalid_utf8(*t) != std::string::npos)
            return false;
    return true;
}

Refusal two_countries(const World& world, uint8_t from, uint8_t to) {
    const Country* a = country_at(world, from);
    const Country* b = country_at(world, to);
    // Null is tested before equality: two missing countries are both null and would otherwise be
    // reported as the same country.
    if (!a || !b) return Refusal::no_such_country;
    if (a == b) return Refusal::same_country;
    return Refusal::none;
}

// Why the rules would send nothing from `from` to `to`, or none.
Refusal nothing_sent(const Country& from, const Country& to) {
    // A slot number of 0 or more means the troops can leave. Otherwise the reason is looked up: if
    // `to` already stands in one of the target slots a wave is on its way there, if not the slots
    // are taken up by others.
    if (from.send_slot(&to) >= 0) return Refusal::none;
    for (const Country* t : from.target)
        if (t == &to) return Refusal::wave_under_way;
    return Refusal::slots_busy;
}

// These two refusals are kept apart from the rest: check() still asks Authority about them, and
// execute() still runs Carry on them.
bool is_nothing_sent(Refusal refusal) {
    return refusal == Refusal::wave_under_way || refusal == Refusal::slots_busy;
}

// The calls into the country's movements and purchases, each in one place.
void send_army(Country& from, Country& to, const Army& a) {
    from.send_troops(&to, a);
}

void retreat_army(Country& from, Country& to) {
    from.Retreat(&to);
}

bool buy_army(Country& country, const Army& a) {
    return country.buy(a) != 0;
}

// Whether the rules let a command stand, before anything changes.
struct Refuse {
    const World& world;

    // Here and in the overloads below the existence tests come first, as later tests and Carry
    // read through the pointers they vouch for.
    Refusal operator()(const SendTroops& c) const {
        const Refusal r = two_countries(world, c.from, c.to);
        if (r != Refusal::none) return r;
        if (any_negative(c.army)) return Refusal::negative_amount;
        return nothing_sent(*country_at(world, c.from), *country_at(world, c.to));
    }
    Refusal operator()(const RetreatTroops& c) const { return two_countries(world, c.from, c.to); }
    Refusal operator()(const Buy& c) const {
        const Country* country = country_at(world, c.country);
        if (!country) return Refusal::no_such_country;
        // Tested before the price, so that purchase_cost() is not given a negative amount here,
        // which could offset the cost of the other arms.
        if (any_negative(c.army)) return Refusal::negative_amount;
        return can_pay(country->money, purchase_cost(c.army)) ? Refusal::none : Refusal::cannot_pay;
    }
    Refusal operator()(const SetOrders& c) const {
        if (!country_at(world, c.country)) return Refusal::no_such_country;
        // The tax is checked just for being finite, as set_tax() bounds the rest; Carry writes the
        // climate values straight into the country, so their range is checked here.
        if (c.tax && !std::isfinite(*c.tax)) return Refusal::not_finite;
        if (!climate_in_range(c.climate_rainfall) || !climate_in_range(c.climate_temperature))
            return Refusal::out_of_range;
        return Refusal::none;
    }
    Refusal operator()(const SetSpeed& c) const {
        const bool in_range = c.pulses_per_day >= 1 &&
                              c.pulses_per_day <= ClockSettings::max_pulses_per_day &&
                              c.extra_days_per_step >= 0 &&
                              c.extra_days_per_step <= ClockSettings::max_extra_days_per_step;
        return in_range ? Refusal::none : Refusal::out_of_range;
    }
    Refusal operator()(const SetLevel& c) const {
        // The level feeds battle_factors(), where it is added to d and so raises what a player's
        // attackers lose; the bound keeps that addition at 2 or less.
        return c.level <= 2 ? Refusal::none : Refusal::out_of_range;
    }
    Refusal operator()(const TogglePause&) const { return Refusal::none; }
    Refusal operator()(const Pause&) const { return Refusal::none; }
    Refusal operator()(const AwaitStart&) const { return Refusal::none; }
    Refusal operator()(const StartWatching&) const { return Refusal::none; }
    Refusal operator()(const JudgeEnd&) const { return Refusal::none; }
    Refusal operator()(const StartAs& c) const {
        return group_at(world, c.group) ? Refusal::none : Refusal::no_such_group;
    }
    Refusal operator()(const EnterEditor&) const {
        return world.today.editing == 1 ? Refusal::already_editing : Refusal::none;
    }
    Refusal operator()(const LeaveEditor&) const {
        return world.today.editing != 1 ? Refusal::not_editing : Refusal::none;
    }
    Refusal operator()(const AddGroup&) const {
        // With last_group at max_editor_index the list is full; at one below it, one more still
        // fits.
        return world.today.last_group >= max_editor_index ? Refusal::too_many_groups
                                                          : Refusal::none;
    }
    Refusal operator()(const DeleteGroup& c) const {
        const day& today = world.today;
        // Keeps at least one group: with first_group and last_group both 1, nothing may be
        // deleted. This is tested first, so a wrong index then still gets this refusal.
        if (today.last_group <= today.first_group) return Refusal::last_group;
        if (!group_at(world, c.group) || !world.groups[today.last_group])
            return Refusal::no_such_group;
        return Refusal::none;
    }
    Refusal operator()(const AddPolitic&) const {
        return world.today.last_politic >= max_editor_index ? Refusal::too_many_politics
                                                            : Refusal::none;
    }
    Refusal operator()(const DeletePolitic& c) const {
        const day& today = world.today;
        if (today.last_politic <= today.first_politic) return Refusal::last_politic;
        if (!politic_at(world, c.politic) || !world.politics[today.last_politic])
            return Refusal::no_such_politic;
        return Refusal::none;
    }
    Refusal operator()(const SetRelation& c) const {
        // Both indexes must exist: Carry uses c.toward to index relations without a further look.
        if (!politic_at(world, c.politic) || !politic_at(world, c.toward))
            return Refusal::no_such_politic;
        const bool known = c.relation == friend_relation || c.relation == ennemy_relation ||
                           c.relation == neutral_relation;
        return known ? Refusal::none : Refusal::no_such_relation;
    }
    Refusal operator()(const SetColour& c) const {
        return group_at(world, c.group) ? Refusal::none : Refusal::no_such_group;
    }
    Refusal operator()(const Paint& c) const {
        if (!country_at(world, c.country)) return Refusal::no_such_country;
        return group_at(world, c.group) ? Refusal::none : Refusal::no_such_group;
    }
    Refusal operator()(const EditCountry& c) const {
        // c.group is not tested here: Carry looks it up and, when there is no such group, leaves
        // the country's owner as it is.
        if (!country_at(world, c.country)) return Refusal::no_such_country;
        if (!all_finite({c.birth_rate, c.tech_level})) return Refusal::not_finite;
        if (!all_text({&c.name})) return Refusal::not_text;
        // Above it a month's growth would wrap the figure round to a few people.
        if (c.population > Country::largest_population) return Refusal::out_of_range;
        // A figure beyond its type's range is refused here rather than narrowed in Carry: a pnb of
        // 32767 passes, 32768 does not.
        if (c.money < INT32_MIN || c.money > INT32_MAX || c.pnb < INT16_MIN || c.pnb > INT16_MAX ||
            c.army.infantry < INT32_MIN || c.army.infantry > INT32_MAX)
            return Refusal::out_of_range;
        return Refusal::none;
    }
    Refusal operator()(const EditGroup& c) const {
        if (!group_at(world, c.group)) return Refusal::no_such_group;
        // No politic given is fine and keeps the group's present one; one that is given must
        // exist.
        if (c.politic && !politic_at(world, *c.politic)) return Refusal::no_such_politic;
        if (!all_text({&c.name, &c.flag_file})) return Refusal::not_text;
        return acceptable_flag_file(c.flag_file) ? Refusal::none : Refusal::not_a_flag_file;
    }
    Refusal operator()(const EditPolitic& c) const {
        if (!politic_at(world, c.politic)) return Refusal::no_such_politic;
        if (!all_finite({c.repression, c.propaganda})) return Refusal::not_finite;
        if (!all_text({&c.name})) return Refusal::not_text;
        // The levels are kept as given: the save's bounds are the form's.
        const auto level = [](float v) { return v >= 0 && v <= Politic::max_level; };
        return level(c.repression) && level(c.propaganda) ? Refusal::none : Refusal::out_of_range;
    }
    Refusal operator()(const SetLogResistance&) const { return Refusal::none; }
    Refusal operator()(const SetPlayer& c) const {
        if (!group_at(world, c.group)) return Refusal::no_such_group;
        // 0 is allowed and leaves the group with no player, the value StartWatching gives the
        // groups.
        return c.player <= 8 ? Refusal::none : Refusal::out_of_range;
    }
    Refusal operator()(const DefaultArmy& c) const {
        return country_at(world, c.country) ? Refusal::none : Refusal::no_such_country;
    }
    Refusal operator()(const SetFlagFile& c) const {
        if (!group_at(world, c.group)) return Refusal::no_such_group;
        if (!all_text({&c.flag_file})) return Refusal::not_text;
        // Cut short, the file would name another picture or none.
        if (c.flag_file.size() > Group::max_name) return Refusal::out_of_range;
        return acceptable_flag_file(c.flag_file) ? Refusal::none : Refusal::not_a_flag_file;
    }
};

// Whether the giver may give an order that the rules let stand: a
// country's orders come from the leader of its group, the editor's changes
// from the editor; the clock and the game's settings from anyone.
struct Authority {
    const World& world;
    Giver by;

    // The country is read without a null test: check() gets here once Refuse has found it, and the
    // two send refusals it lets through are given after that test too. A group that no longer
    // exists counts as not led.
    Refusal leads(uint8_t country) const {
        if (by.is_editor()) return Refusal::none;
        const Group* group = group_at(world, country_at(world, country)->group);
        return group && group->player == by.who ? Refusal::none : Refusal::not_leader;
    }

    Refusal operator()(const SendTroops& c) const { return leads(c.from); }
    // The troops come home to `to`: its leader calls them back.
    Refusal operator()(const RetreatTroops& c) const { return leads(c.to); }
    Refusal operator()(const Buy& c) const { return leads(c.country); }
    Refusal operator()(const SetOrders& c) const { return leads(c.country); }
    Refusal operator()(const StartAs&) const {
        // The editor is turned away: Carry writes the giver's number into the group as its player,
        // and the editor is none.
        return by.is_player() ? Refusal::none : Refusal::no_such_player;
    }
    Refusal operator()(const SetSpeed&) const { return Refusal::none; }
    Refusal operator()(const SetLevel&) const { return Refusal::none; }
    Refusal operator()(const TogglePause&) const { return Refusal::none; }
    Refusal operator()(const Pause&) const { return Refusal::none; }
    Refusal operator()(const AwaitStart&) const { return Refusal::none; }
    Refusal operator()(const StartWatching&) const { return Refusal::none; }
    Refusal operator()(const JudgeEnd&) const { return Refusal::none; }
    Refusal operator()(const EnterEditor&) const { return Refusal::none; }
    Refusal operator()(const LeaveEditor&) const { return Refusal::none; }
    Refusal operator()(const SetLogResistance&) const { return Refusal::none; }
    // The editor's changes of the world.
    template <class Change>
    Refusal operator()(const Change&) const {
        // Takes the commands with no overload of their own, since a plain overload wins over a
        // template on an equal match. A new command therefore belongs to the editor until it is
        // given its own line above.
        return by.is_editor() ? Refusal::none : Refusal::editor_only;
    }
};

// Carries out a command the rules let stand.
struct Carry {
    World& world;
    Giver by;

    Refusal operator()(const SendTroops& c) const {
        // This answers none even when nothing left. For a send, check()'s refusal is the one that
        // counts, and execute() keeps it.
        send_army(*country_at(world, c.from), *country_at(world, c.to), c.army);
        return Refusal::none;
    }
    Refusal operator()(const RetreatTroops& c) const {
        // `from` is the country the troops stand in and `to` their home, so Retreat() is called on
        // the country under attack, just as settle_fall() does it.
        retreat_army(*country_at(world, c.from), *country_at(world, c.to));
        return Refusal::none;
    }
    Refusal operator()(const Buy& c) const {
        // buy() answers 0 when it does not go through, and the order is then recorded as
        // cannot_pay even though check() let it pass.
        return buy_army(*country_at(world, c.country), c.army) ? Refusal::none
                                                               : Refusal::cannot_pay;
    }
    Refusal operator()(const SetOrders& c) const {
        Country& country = *country_at(world, c.country);
        if (c.climate_temperature) country.climate_temperature = *c.climate_temperature;
        if (c.climate_rainfall) country.climate_rainfall = *c.climate_rainfall;
        // The setter holds the rate within its bounds.
        if (c.tax) country.set_tax(*c.tax);
        return Refusal::none;
    }
    Refusal operator()(const SetSpeed& c) const {
        world.today.pulses_per_day = c.pulses_per_day;
        world.today.extra_days_per_step = c.extra_days_per_step;
        return Refusal::none;
    }
    Refusal operator()(const SetLevel& c) const {
        world.today.level = c.level;
        return Refusal::none;
    }
    Refusal operator()(const TogglePause&) const {
        day& today = world.today;
        today.paused = today.paused == 0 ? 1 : 0;
        return Refusal::none;
    }
    Refusal operator()(const Pause&) const {
        world.today.paused = 1;
        return Refusal::none;
    }
    Refusal operator()(const AwaitStart&) const {
        // playing falls to 0 as well, which Pause leaves alone; StartWatching and StartAs set it
        // back to 1.
        world.today.paused = 1;
        world.today.playing = 0;
        return Refusal::none;
    }
    Refusal operator()(const StartWatching&) const {
        day& today = world.today;
        // The counter is an int: a uint8_t would wrap from 255 to 0 and never pass a last_group of
        // 255. With no player left in these groups, leads() refuses a player's orders to countries
        // until someone starts again.
        for (int g = today.first_group; g <= today.last_group; ++g)
            if (Group* group = world.groups[size_t(g)].get()) group->player = 0;
        today.playing = 1;
        today.paused = 0;
        return Refusal::none;
    }
    Refusal operator()(const StartAs& c) const {
        day& today = world.today;
        // The other groups keep their players, so several players can each start with a group of
        // their own.
        group_at(world, c.group)->player = by.who;
        // The clock starts last, once the player's group and country are set.
        today.playing = 1;
        today.paused = 0;
        return Refusal::none;
    }
    Refusal operator()(const EnterEditor&) const {
        day& today = world.today;
        // Stops the clock for the time of the editing. LeaveEditor sets it running again but does
        // not touch extra_days_per_step, which goes to 1 here.
        today.editing = 1;
        today.paused = 1;
        today.playing = 0;
        today.extra_days_per_step = 1;
        return Refusal::none;
    }
    Refusal operator()(const LeaveEditor&) const {
        day& today = world.today;
        today.editing = 0;
        today.paused = 0;
        today.playing = 1;
        return Refusal::none;
    }
    Refusal operator()(const JudgeEnd&) const {
        const day& today = world.today;
        // CheckEnd() is called on the first country found and on no other, so the end is judged
        // once per order. In a world without countries nothing is judged and the order still
        // counts as carried out.
        for (int i = today.first_country; i <= today.last_country; ++i)
            if (Country* c = world.countries[size_t(i)].get()) {
                c->CheckEnd();
                break;
            }
        return Refusal::none;
    }
    Refusal operator()(const AddGroup& c) const {
        return add_group(world, c.country) == EditOutcome::done ? Refusal::none
                                                                : Refusal::too_many_groups;
    }
    Refusal operator()(const DeleteGroup& c) const {
        return delete_group(world, c.group, c.country) == EditOutcome::done
                   ? Refusal::none
                   : Refusal::no_such_group;
    }
    Refusal operator()(const AddPolitic& c) const {
        return add_politic(world, c.group) == EditOutcome::done ? Refusal::none
                                                                : Refusal::too_many_politics;
    }
    Refusal operator()(const DeletePolitic& c) const {
        return delete_politic(world, c.politic, c.group) == EditOutcome::done
                   ? Refusal::none
                   : Refusal::no_such_politic;
    }
    Refusal operator()(const SetRelation& c) const {
        // Written one way: if politic 1 is made a friend of 2, the relation of 2 toward 1 stays as
        // it was and needs an order of its own.
        politic_at(world, c.politic)->relations[c.toward] = c.relation;
        return Refusal::none;
    }
    Refusal operator()(const SetColour& c) const {
        Colour colour = c.colour;
        // Whatever alpha the order carries, the group's colour is stored opaque.
        colour.alpha = 255;
        group_at(world, c.group)->colour = colour;
        return Refusal::none;
    }
    Refusal operator()(const Paint& c) const {
        Country& country = *country_at(world, c.country);
        Group& group = *group_at(world, c.group);
        country.set_group(c.group);
        // Written beside the present group, so a painted country has both the same.
        country.origin_group = c.group;
        // A group that was marked dead comes back to life once it has a country.
        group.alive = 1;
        return Refusal::none;
    }
    Refusal operator()(const EditCountry& c) const {
        Country& country = *country_at(world, c.country);
        if (Group* group = group_at(world, c.group)) {
            // set_group() is skipped when the owner is unchanged, so saving the form does not run
            // a change of group that did not happen.
            if (country.group != c.group) country.set_group(c.group);
            country.origin_group = c.group;
            group->alive = 1;
            // A politic comes to life with the group that follows it, and an empty slot is passed
            // over.
            if (Politic* politic = world.politics[group->politic].get()) politic->alive = 1;
        }
        country.name = bounded_text(c.name, Country::max_name);
        country.set_whole_population(c.population);
        // A float holds whole numbers exactly up to 16777216; above that the amount may be
        // rounded, so 16777217 is passed on as 16777216.
        country.set_money(float(c.money));
        country.set_birth_rate(c.birth_rate);
        country.set_tech_level(c.tech_level);
        country.set_pnb(c.pnb);
        country.access_sea = c.access_sea ? 1 : 0;
        country.access_nukes = c.access_nukes ? 1 : 0;
        country.set_infantry(c.army.infantry);
        country.set_tank(c.army.tank);
        country.set_marine(c.army.marine);
        country.set_airforce(c.army.airforce);
        country.set_dca(c.army.dca);
        country.set_missile(c.army.missile);
        country.set_nuke(c.army.nuke);
        return Refusal::none;
    }
    Refusal operator()(const EditGroup& c) const {
        Group& group = *group_at(world, c.group);
        group.colour = c.colour;
        group.colour.alpha = 255;
        group.name = bounded_text(c.name, Group::max_name);
        if (c.politic) group.politic = *c.politic;
        group.flag_file = bounded_text(c.flag_file, Group::max_name);
        return Refusal::none;
    }
    Refusal operator()(const EditPolitic& c) const {
        Politic& politic = *politic_at(world, c.politic);
        politic.name = bounded_text(c.name, Politic::max_name);
        politic.repression = c.repression;
        politic.propaganda = c.propaganda;
        return Refusal::none;
    }
    Refusal operator()(const SetLogResistance& c) const {
        world.today.log_resistance = c.on ? 1 : 0;
        return Refusal::none;
    }
    Refusal operator()(const SetPlayer& c) const {
        group_at(world, c.group)->player = c.player;
        return Refusal::none;
    }
    Refusal operator()(const DefaultArmy& c) const {
        Country& country = *country_at(world, c.country);
        country.set_army();
        country.default_army();
        return Refusal::none;
    }
    Refusal operator()(const SetFlagFile& c) const {
        // Stored without bounded_text(), since Refuse has turned down a file longer than max_name.
        group_at(world, c.group)->flag_file = c.flag_file;
        return Refusal::none;
    }
};

}  // namespace

// The text is the English source; putting it in the player's language is left to whoever shows it.
// The switch has no default, so a compiler set to warn about unhandled enumerators points at a
// Refusal added without a text.
const char* refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::none:
            return "";
        case Refusal::no_such_country:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "There is no such country.");
        case Refusal::same_country:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "A country cannot give orders to itself.");
        case Refusal::negative_amount:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "Amounts cannot be negative.");
        case Refusal::cannot_pay:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "The treasury cannot pay for this.");
        case Refusal::no_such_group:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "There is no such group.");
        case Refusal::out_of_range:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "A figure is out of its range.");
        case Refusal::already_editing:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "The editor is already open.");
        case Refusal::not_editing:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "The editor is not open.");
        case Refusal::too_many_groups:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "This would exceed maximum number of groups allowed!");
        case Refusal::last_group:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "You need at least one group!");
        case Refusal::too_many_politics:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "This would exceed maximum number of politics allowed!");
        case Refusal::last_politic:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "You need at least one politic!");
        case Refusal::no_such_politic:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "There is no such politic.");
        case Refusal::no_such_relation:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "There is no such relation.");
        case Refusal::wave_under_way:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "Nothing was sent: troops are still on their way there.");
        // The text says four, so it has to follow if the number of target slots ever changes.
        case Refusal::slots_busy:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "Nothing was sent: all four troop movements are in use.");
        case Refusal::no_such_player:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "Orders come from a player, 1 to 8, or from the editor.");
        case Refusal::not_leader:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "This order's giver does not lead that country's group.");
        case Refusal::editor_only:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "Only the editor makes this change.");
        case Refusal::door_shut:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "No order can be given now.");
        case Refusal::not_finite:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal", "A figure is not a finite number.");
        case Refusal::not_text:
            return KESTROVA_TRANSLATABLE("kestrova::Refusal",
                                         "A name is not UTF-8 text, or it holds a NUL character.");
        case Refusal::not_a_flag_file:
            return KESTROVA_TRANSLATABLE(
                "kestrova::Refusal",
                "A flag is a picture file of the data folder, named alone, or an absolute path.");
    }
    // Reached by a value outside the enumeration, which a cast can produce.
    return "";
}

CommandResult check(const World& world, const Order& order) {
    // Comes first, so that leads() can take anyone who is not the editor for a player.
    if (!order.by.is_player() && !order.by.is_editor()) return {Refusal::no_such_player};
    const Refusal refusal = std::visit(Refuse{world}, order.command);
    // Who gave it counts once the order names what it acts on, and before
    // the rules would carry out a send that sends nothing.
    if (refusal != Refusal::none && !is_nothing_sent(refusal)) return {refusal};
    const Refusal authority = std::visit(Authority{world, order.by}, order.command);
    // Authority's refusal outranks the two about sending. Player 3 sending from player 2's country
    // while a wave is under way is told not_leader; player 2 is told wave_under_way.
    return {authority != Refusal::none ? authority : refusal};
}

CommandResult execute(World& world, const Order& order) {
    CommandResult result = check(world, order);
    // Carry can still refuse, as when buy() fails, and its answer replaces check()'s. In the
    // branch below its answer is dropped, so the order keeps wave_under_way or slots_busy.
    if (result.ok())
        result.refusal = std::visit(Carry{world, order.by}, order.command);
    else if (is_nothing_sent(result.refusal))
        // The rules write the sending's line even when nothing leaves.
        std::visit(Carry{world, order.by}, order.command);
    // Refused orders are recorded too, each with its final refusal; that is why this waits until
    // Carry has answered.
    world.record.add(world.today.day_count, order, result.refusal);
    return result;
}

}  // namespace kestrova
