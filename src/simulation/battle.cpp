/*
 * Fights out an attack on one country, a round per call, with both sides' troops kept as counts on
 * that same Country: its own, and the ennemy_ ones. battle() flags the arms that can fight,
 * compares strengths, then takes the round's losses; it answers 0 when the country is beaten, 1
 * when the attack is, 255 while the war goes on. settle_fall() and settle_repelled() close the
 * war, hand over the surviving troops and unlink the attackers.
 */
#include <algorithm>
#include <cstdint>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {
// The fighting flags' order; own nuke is only ever a victim.
enum Kind : int {
    // The values are indexes: mark_fighting() and fight_phase() list the counts in this order, and
    // battle() splits the flags after the sixth. k_nuke stands last because there are just twelve
    // flags.
    k_marine,
    k_infantry,
    k_airforce,
    k_missile,
    k_dca,
    k_tank,
    e_marine,
    e_tank,
    e_infantry,
    e_airforce,
    e_missile,
    e_nuke,
    k_nuke
};

// One loss: computed in floating point, truncated, the count floored at 0.
void lose(int32_t& count, double amount) {
    // The fraction is dropped first: 2 times an H of 0.7 is 1.4 and costs one unit, 0.5 times 0.7
    // costs none.
    const int64_t left = int64_t(count) - int64_t(amount);
    count = int32_t(std::max<int64_t>(left, 0));
}

// One line of the phase table: while `shooter` fights, at `step` of its
// cycle of `cycle` turns it takes `times` the factor from `victim`. Own
// troops fall by the attackers' factor G, the enemy's by the defenders' H.
struct Strike {
    Kind shooter;
    int cycle;
    int step;
    Kind victim;
    double times;
};

// In the order the round fires: the order of the losses matters, a count
// floored at 0 stops fighting only next round.
constexpr Strike strikes[] = {
    {k_dca, 2, 1, e_airforce, 2},         {k_dca, 2, 2, e_missile, 2},
    {k_dca, 2, 2, e_nuke, 0.5},

    {e_airforce, 6, 1, k_airforce, 2},    {e_airforce, 6, 2, k_dca, 8},
    {e_airforce, 6, 3, k_missile, 2},     {e_airforce, 6, 3, k_nuke, 1},
    {e_airforce, 6, 4, k_infantry, 1500}, {e_airforce, 6, 5, k_marine, 0.5},
    {e_airforce, 6, 6, k_tank, 10},

    {k_airforce, 6, 1, e_airforce, 2},    {k_airforce, 6, 2, e_missile, 2},
    {k_airforce, 6, 2, e_nuke, 0.5},      {k_airforce, 6, 3, e_infantry, 1500},
    {k_airforce, 6, 4, e_airforce, 2},    {k_airforce, 6, 5, e_marine, 0.5},
    {k_airforce, 6, 6, e_tank, 10},

    {e_infantry, 3, 1, k_dca, 8},         {e_infantry, 3, 2, k_tank, 10},
    {e_infantry, 3, 3, k_infantry, 1500},

    {k_infantry, 2, 1, e_infantry, 1500}, {k_infantry, 2, 2, e_tank, 10},

    {e_marine, 2, 1, k_marine, 0.5},      {e_marine, 2, 2, k_airforce, 2},

    {k_marine, 2, 1, e_marine, 0.5},      {k_marine, 2, 2, e_airforce, 2},

    {e_missile, 3, 1, k_marine, 5},       {e_missile, 3, 2, k_tank, 100},
    {e_missile, 3, 3, k_dca, 80},

    {k_missile, 2, 1, e_tank, 100},       {k_missile, 2, 2, e_marine, 5},

    {k_tank, 3, 1, e_airforce, 2},        {k_tank, 3, 2, e_tank, 10},
    {k_tank, 3, 3, e_infantry, 1500},

    {e_tank, 3, 1, k_airforce, 2},        {e_tank, 3, 2, k_tank, 10},
    {e_tank, 3, 3, k_infantry, 1500},
};

// k_nuke comes after the enemy kinds, so the first test alone would charge it H instead of G.
constexpr bool own(Kind kind) {
    return kind < e_marine || kind == k_nuke;
}

// Where the attack came from, for the events: none for an uprising.
uint8_t attacking_country(const Country& c) {
    const Country* first = c.attacker[0];
    return first && first != &c ? first->id : no_index;
}
}  // namespace

void Country::mark_fighting() {
    const std::array<int32_t, 12> counts = {
        marine,         infantry,      airforce,    missile,         dca,
        tank,           ennemy_marine, ennemy_tank, ennemy_infantry, ennemy_airforce,
        ennemy_missile, ennemy_nuke};
    // A single unit does not fight; it takes 2.
    for (size_t i = 0; i < counts.size(); ++i) fighting[i] = counts[i] > 1 ? 1 : 0;
}

// Sums are formed in 64 bits: a huge army must not wrap into weakness. The
// defence's missiles and dca count two thirds of their weight.
int64_t Country::defence_power() const {
    const auto w = [](Unit kind) { return figures(kind).weight; };
    return int64_t(double(w(Unit::infantry) * int64_t(infantry) + w(Unit::tank) * int64_t(tank) +
                          w(Unit::marine) * int64_t(marine) +
                          w(Unit::airforce) * int64_t(airforce)) +
                   double(w(Unit::missile) * int64_t(missile) + w(Unit::dca) * int64_t(dca)) / 1.5);
}

int64_t Country::attack_power() const {
    const auto w = [](Unit kind) { return figures(kind).weight; };
    return w(Unit::infantry) * int64_t(ennemy_infantry) + w(Unit::tank) * int64_t(ennemy_tank) +
           w(Unit::marine) * int64_t(ennemy_marine) + w(Unit::airforce) * int64_t(ennemy_airforce) +
           w(Unit::missile) * int64_t(ennemy_missile) + w(Unit::nuke) * int64_t(ennemy_nuke);
}

// Ends a war too uneven to fight. The margin is strict: against a defence of 10 an attack of 50
// fights on, 51 forces a surrender. An uprising is never captured as too weak, because the country
// is then its own first attacker.
uint8_t Country::overwhelmed(int64_t p_def, int64_t p_att) {
    Event end = event(EventKind::surrender);
    end.other = attacking_country(*this);
    end.other_group = attacker_group;
    if (p_att > 5 * p_def) {
        history(end, name + " surrenders!");
        return 0;
    }
    if (attacker[0] != this && p_def > 5 * p_att) {
        const std::string who = attacker[0] ? attacker[0]->name : std::string("The attackers");
        end.kind = EventKind::too_weak;
        history(end, who + " too weak to fight " + name + ". Troops captured");
        return 1;
    }
    return 255;
}

Country::BattleFactors Country::battle_factors(int64_t p_def, int64_t p_att) const {
    // The added 1 avoids a division by zero, and the quotient is whole: 250 against 99 gives r =
    // 2, so a = 2 and d = 0.5; with both tech levels at 0 and no player, G is 2.2 and H 0.7. At r
    // = 0, a is 0 and G falls to 0.2.
    const int64_t r = p_att / (p_def + 1);
    const double a = r < 0 ? 0.5 : double(std::min<int64_t>(r, 3));
    double d = r == 0 ? 3.0 : std::min(1.0 / double(r), 3.0);
    const Group* owner = group_record(group);
    // A player's country adds the game's level, which costs the attackers more: at level 2 the d
    // of 0.5 becomes 2.5 and H 2.7.
    if (owner && owner->player != 0) d += today.level;

    BattleFactors f;
    f.G = a * (1 + tech_level / 200) + 0.2;
    f.fx = 1 + ennemy_tech_level / 200;
    f.H = d * f.fx + 0.2;
    return f;
}

void Country::fight_phase(int phase, const BattleFactors& f) {
    std::array<int32_t*, 13> count = {
        &marine,         &infantry,      &airforce,    &missile,         &dca,
        &tank,           &ennemy_marine, &ennemy_tank, &ennemy_infantry, &ennemy_airforce,
        &ennemy_missile, &ennemy_nuke,   &nuke};
    for (const Strike& s : strikes) {
        // Phase 8 is step 2 in cycles of 6, 3 and 2 alike, as 7 leaves a remainder of 1 in each.
        if (fighting[size_t(s.shooter)] == 0 || (phase - 1) % s.cycle + 1 != s.step) continue;
        lose(*count[size_t(s.victim)], s.times * (own(s.victim) ? f.G : f.H));
    }
}

void Country::spend_ammunition() {
    if (fighting[e_missile]) lose(ennemy_missile, 10);
    if (fighting[k_missile]) lose(missile, 10);
}

void Country::civilian_losses(const BattleFactors& f) {
    sub_industry(f.fx * 0.05 * f.G);
    sub_agriculture(f.fx * 0.03 * f.G);

    // At fx 1 and G 2.2 this is 1100 people. The population is unsigned: without the cap a larger
    // loss would wrap it to a huge figure.
    const auto civilians = int64_t(f.G * f.fx * 500);
    population -= std::min<uint64_t>(population, uint64_t(civilians));
    add_civ_killed(int(civilians));
}

void Country::nuclear_losses() {
    if (ennemy_nuke == 0) return;
    Event strike = event(EventKind::nuclear_strike);
    strike.other = attacking_country(*this);
    strike.other_group = attacker_group;
    record_event(strike);
    // At most ten warheads go off a round: three kill 150000 and cost int(4.5) = 4 of industry.
    const int32_t n = std::min(ennemy_nuke, 10);
    const uint64_t victims = 50000 * uint64_t(n);
    population -= std::min(population, victims);
    add_civ_killed(int(victims));
    sub_industry(double(int32_t(1.5 * n)));
    sub_ennemy_nuke(n);
}

uint8_t Country::battle() {
    mark_fighting();
    // Tested first, so a country loses when neither side has troops that fight.
    if (std::none_of(fighting.begin(), fighting.begin() + 6, [](uint8_t f) { return f; })) return 0;
    if (std::none_of(fighting.begin() + 6, fighting.end(), [](uint8_t f) { return f; })) {
        Event held = event(EventKind::attack_repelled);
        held.other = attacking_country(*this);
        held.other_group = attacker_group;
        record_event(held);
        return 1;
    }

    // Twelve is a multiple of the cycles 2, 3 and 6, so the wrap to 1 cuts no cycle short.
    battle_turn = battle_turn >= 12 ? 1 : uint8_t(battle_turn + 1);

    const int64_t p_def = defence_power();
    const int64_t p_att = attack_power();
    if (const uint8_t end = overwhelmed(p_def, p_att); end != 255) return end;

    const BattleFactors f = battle_factors(p_def, p_att);
    fight_phase(battle_turn, f);
    spend_ammunition();
    civilian_losses(f);
    nuclear_losses();
    return 255;
}

// Serves both endings: the survivors become the country's own troops. Zeroing comes after the
// adding, which reads the same counts.
void Country::take_enemy_troops() {
    add_infantry(ennemy_infantry);
    add_tank(ennemy_tank);
    add_marine(ennemy_marine);
    add_airforce(ennemy_airforce);
    add_missile(ennemy_missile);
    // Nukes change hands with the rest instead of haunting the next war.
    add_nuke(ennemy_nuke);
    ennemy_infantry = ennemy_tank = ennemy_marine = ennemy_airforce = ennemy_missile = ennemy_nuke =
        0;
}

void Country::settle_fall() {
    // The event names the owner the country had before it fell.
    Event fall = event(EventKind::conquered);
    fall.other_group = attacker_group;
    set_group(attacker_group);
    war = 0;
    ennemy_tech_level = 0;
    post_zone_refresh();
    unrest_delay = 300;

    Country* first = attacker[0];
    if (first == this) {
        fall.kind = EventKind::liberated;
        history(fall, name + " liberated by local resistance!");
        add_victory(1);
    } else {
        fall.other = first ? first->id : no_index;
        history(fall,
                name + " conquered by " + (first ? first->name : std::string("unknown forces")));
        add_defeat(1);
    }

    take_enemy_troops();

    // Has to run before target is cleared: the troops sent abroad are called back through it.
    for (Country* away : target)
        if (away && away->attacker[0] == this) away->Retreat(this);

    for (Country* winner : attacker) {
        if (!winner) continue;
        winner->add_victory(1);
        // The cast is needed: std::replace takes old and new value as one type, and a bare nullptr
        // is not a Country*.
        std::replace(winner->target.begin(), winner->target.end(), this, (Country*)nullptr);
    }
    attacker.fill(nullptr);
    target.fill(nullptr);

    CheckUp();
}

// Leaves target alone, unlike settle_fall(): a country that holds out keeps its own attacks abroad
// going.
void Country::settle_repelled() {
    add_victory(1);
    war = 0;
    ennemy_tech_level = 0;
    for (Country* loser : attacker) {
        if (!loser) continue;
        loser->add_defeat(1);
        std::replace(loser->target.begin(), loser->target.end(), this, (Country*)nullptr);
    }
    attacker.fill(nullptr);
    take_enemy_troops();
}

}  // namespace kestrova
