/*
 * Moves armies between countries in numbered slots, where target, moving, move_days and sent at
 * one index describe one wave. send_troops takes the troops out of the sender's holdings and into
 * a slot; from then on they exist only in sent. move_troops counts the days down and hands a
 * landed wave to attacking, which turns it back, treats it as an uprising or passes it to the
 * target's attacked. There it either reinforces a country of its own group or joins the ennemy_
 * totals of a war. Retreat ends such a war, after which release_slots can free the slots still
 * aimed at that country.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "world/country.h"
#include "world/day.h"

namespace kestrova {

namespace {
// Needs held to be 0 or more, since std::clamp requires ordered bounds. With 600 held, a request
// for 900 gives 600 and one for -5 gives 0.
int64_t holding_limit(int64_t wanted, int64_t held) {
    return std::clamp<int64_t>(wanted, 0, held);
}
}  // namespace

// Whole thousands of distance count, and two days are added to every trip: a distance of 7400 at
// tech_level 100 gives 7 + 2 = 9 days. The clamp comes before the cast so that a huge result still
// fits int16_t.
int16_t Country::travel_time(const Country& from, const Country* to) {
    const int32_t distance = FindDistance(&from, to);
    const double travel = double(distance / 1000) / (from.tech_level / 100);
    return int16_t(std::clamp(std::trunc(travel) + 2, 2.0, 32767.0));
}

// Looks for a slot already aimed at the country before taking a free one, so that one target does
// not occupy two slots. Returns -1 when its wave is still travelling or no slot is free.
int Country::send_slot(const Country* to) const {
    for (int k = 0; k < slot_count; ++k) {
        if (target[k] != to) continue;
        // An engaged slot is refilled; a wave still under way blocks the next.
        return moving[k] == 0 ? k : -1;
    }
    for (int k = 0; k < slot_count; ++k)
        if (!target[k]) return k;
    return -1;
}

void Country::send_troops(Country* to, const Army& wanted) {
    if (!to) return;
    const int16_t days = travel_time(*this, to);

    // Negative requests send nothing rather than conjure troops.
    const std::array<int32_t, 6> amounts = {int32_t(holding_limit(wanted.infantry, infantry)),
                                            int32_t(holding_limit(wanted.tank, tank)),
                                            int32_t(holding_limit(wanted.marine, marine)),
                                            int32_t(holding_limit(wanted.airforce, airforce)),
                                            int32_t(holding_limit(wanted.missile, missile)),
                                            int32_t(holding_limit(wanted.nuke, nuke))};

    const int slot = send_slot(to);
    if (slot >= 0) {
        target[slot] = to;
        moving[slot] = 1;
        move_days[slot] = days;
        sent[slot] = amounts;
        sub_infantry(amounts[0]);
        sub_tank(amounts[1]);
        sub_marine(amounts[2]);
        sub_airforce(amounts[3]);
        sub_missile(amounts[4]);
        sub_nuke(amounts[5]);
    }
    Event sending = event(EventKind::troops_sent);
    sending.other = to->id;
    sending.other_group = to->group;
    history(sending, name + " sending troops to " + to->name);
}

// The countdown finishes for all slots before any wave lands. A landed wave keeps its target with
// moving at 0, which is the engaged state that send_slot may refill and release_slots may clear.
void Country::move_troops() {
    for (int k = 0; k < slot_count; ++k) {
        if (moving[k] != 1) continue;
        move_days[k] = move_days[k] > 0 ? int16_t(move_days[k] - 1) : int16_t(0);
    }
    for (int k = 0; k < slot_count; ++k) {
        if (move_days[k] != delivery_move_days || !target[k]) continue;
        const auto& wave = sent[k];
        attacking(target[k], Army{wave[0], wave[1], wave[2], wave[3], wave[4], wave[5], 0});
        move_days[k] = 0;
        moving[k] = 0;
    }
}

void Country::attacking(Country* to, const Army& wave) {
    if (!to) return;
    const Country* fighting_there = to->attacker[0];
    // Only the first attacker is compared. A wave of group 3 reaching a country of group 5 turns
    // back if attacker[0] now belongs to group 7, and joins in if it belongs to group 3. Troops
    // for a country of the same group are never stopped here.
    if (fighting_there && group != to->group && fighting_there->group != group) {
        deliver_reinforcements(wave);
        Event blocked = event(EventKind::attack_blocked);
        blocked.other = to->id;
        blocked.other_group = to->group;
        history(blocked,
                name + " could not attack " + to->name + ". Other troops are present. Back home.");
        return;
    }
    if (to == this) {
        // A country attacking itself stands for an uprising: the wave fights under origin_group,
        // with a fixed technology of 25 in place of the country's own.
        attacked(this, wave, origin_group, 25.0);
        if (today.log_resistance) {
            // The resistance fights for the country's own people.
            Event uprising = event(EventKind::resistance_attack);
            uprising.other_group = origin_group;
            history(uprising, name + " attacked by resistance!");
        }
        return;
    }
    to->attacked(this, wave, group, tech_level);
    const bool reinforcing = group == to->group;
    Event arrival = event(reinforcing ? EventKind::troops_reached : EventKind::attack);
    arrival.other = to->id;
    arrival.other_group = to->group;
    history(arrival, name + (reinforcing ? " troops reached " : " attacking ") + to->name);
}

void Country::deliver_reinforcements(const Army& wave) {
    add_infantry(wave.infantry);
    add_tank(wave.tank);
    add_marine(wave.marine);
    add_airforce(wave.airforce);
    add_missile(wave.missile);
    add_nuke(wave.nuke);
}

void Country::attacked(Country* from, const Army& wave, uint8_t from_group,
                       double from_tech_level) {
    // Read before war is set below, because both attacker_group and the technology at the end
    // depend on whether this wave opened the war. Later waves leave attacker_group as it was.
    const bool was_at_war = war != 0;
    if (!was_at_war) attacker_group = from_group;

    const bool listed = std::find(attacker.begin(), attacker.end(), from) != attacker.end();
    // A foreign country is entered once however many waves it sends, while an uprising takes a new
    // entry each time. When the list is full the entry is dropped, but the wave still counts.
    if (from == this || !listed) {
        auto free_entry = std::find(attacker.begin(), attacker.end(), nullptr);
        if (free_entry != attacker.end()) *free_entry = from;
    }

    // Troops of the same group join the defenders without touching the war, and the sender's slots
    // aimed here are freed at once.
    if (from_group == group) {
        deliver_reinforcements(wave);
        if (from) std::replace(from->target.begin(), from->target.end(), this, (Country*)nullptr);
        return;
    }

    war = 1;
    add_ennemy_infantry(wave.infantry);
    add_ennemy_tank(wave.tank);
    add_ennemy_marine(wave.marine);
    add_ennemy_airforce(wave.airforce);
    add_ennemy_missile(wave.missile);
    add_ennemy_nuke(wave.nuke);
    battle_turn = 0;
    // The best technology on the field leads the attack.
    ennemy_tech_level = was_at_war ? std::max(ennemy_tech_level, from_tech_level) : from_tech_level;
}

// Called on the country that was attacked; `to` receives the survivors. Nine tenths of each arm go
// back, rounded down, so 15 tanks return as 13 and the rest are lost. Without a destination
// nothing changes and the war goes on.
void Country::Retreat(Country* to) {
    if (!to) return;
    // The aggressors' side, before anything of the war is cleared.
    Event retreat = event(EventKind::aggressors_retreat);
    retreat.other = to->id;
    retreat.other_group = attacker_group;
    to->add_infantry(int64_t(0.9 * ennemy_infantry));
    to->add_tank(int32_t(0.9 * ennemy_tank));
    to->add_marine(int32_t(0.9 * ennemy_marine));
    to->add_airforce(int32_t(0.9 * ennemy_airforce));
    to->add_missile(int32_t(0.9 * ennemy_missile));
    to->add_nuke(int32_t(0.9 * ennemy_nuke));
    ennemy_infantry = ennemy_tank = ennemy_marine = ennemy_airforce = ennemy_missile = ennemy_nuke =
        0;
    war = 0;
    ennemy_tech_level = 0;
    // The attackers have left: nobody fights here any more.
    attacker.fill(nullptr);
    history(retreat, "Agressors retreat from " + name + " to " + to->name + ".");
}

// A wave still travelling keeps its slot even if its target is at peace; only landed ones are let
// go.
void Country::release_slots() {
    for (int k = 0; k < slot_count; ++k)
        if (target[k] && moving[k] == 0 && target[k]->war == 0) target[k] = nullptr;
}

}  // namespace kestrova
