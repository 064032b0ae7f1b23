#include <algorithm>
#include <cstdint>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"

namespace kestrova {

namespace {
enum Kind : int {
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
    e_nuke
};

// One loss: computed in floating point, truncated, the count floored at 0.
void lose(int32_t& count, double amount) {
    const int64_t left = int64_t(count) - int64_t(amount);
    count = int32_t(std::max<int64_t>(left, 0));
}
}  // namespace

uint8_t Country::battle() {
    const std::array<int32_t, 12> counts = {
        marine,         infantry,      airforce,    missile,         dca,
        tank,           ennemy_marine, ennemy_tank, ennemy_infantry, ennemy_airforce,
        ennemy_missile, ennemy_nuke};
    for (size_t i = 0; i < counts.size(); ++i) fighting[i] = counts[i] > 1 ? 1 : 0;
    const auto fights = [this](int kind) { return fighting[size_t(kind)] != 0; };

    if (std::none_of(fighting.begin(), fighting.begin() + 6, [](uint8_t f) { return f; })) return 0;
    if (std::none_of(fighting.begin() + 6, fighting.end(), [](uint8_t f) { return f; })) return 1;

    battle_turn = battle_turn >= 12 ? 1 : uint8_t(battle_turn + 1);
    const int phase = battle_turn;

    // Sums are formed in 64 bits: a huge army must not wrap into weakness.
    const auto p_def = int64_t(double(int64_t(infantry) + 40 * int64_t(tank) +
                                      350 * int64_t(marine) + 120 * int64_t(airforce)) +
                               double(250 * (int64_t(missile) + dca)) / 1.5);
    const int64_t p_att = int64_t(ennemy_infantry) + 40 * int64_t(ennemy_tank) +
                          350 * int64_t(ennemy_marine) + 120 * int64_t(ennemy_airforce) +
                          250 * int64_t(ennemy_missile);

    if (p_att > 5 * p_def) {
        history(name + " surrenders!");
        return 0;
    }
    if (attacker[0] != this && p_def > 5 * p_att) {
        const std::string who = attacker[0] ? attacker[0]->name : std::string("The attackers");
        history(who + " too weak to fight " + name + ". Troops captured");
        return 1;
    }

    const int64_t r = p_att / (p_def + 1);
    const double a = r < 0 ? 0.5 : double(std::min<int64_t>(r, 3));
    double d = r == 0 ? 3.0 : std::min(1.0 / double(r), 3.0);
    const Group* owner = group_record(group);
    if (owner && owner->player != 0) d += today.level;

    const double G = a * (1 + tech_level / 200) + 0.2;
    const double fx = 1 + ennemy_tech_level / 200;
    const double H = d * fx + 0.2;

    const int six = (phase - 1) % 6 + 1;    // 1..6
    const int three = (phase - 1) % 3 + 1;  // 1..3
    const bool odd = phase % 2 == 1;

    if (fights(k_dca)) {
        if (odd) {
            lose(ennemy_airforce, 2 * H);
        } else {
            lose(ennemy_missile, 2 * H);
            lose(ennemy_nuke, 0.5 * H);
        }
    }
    if (fights(e_airforce)) {
        switch (six) {
            case 1:
                lose(airforce, 2 * G);
                break;
            case 2:
                lose(dca, 8 * G);
                break;
            case 3:
                lose(missile, 2 * G);
                lose(nuke, G);
                break;
            case 4:
                lose(infantry, 1500 * G);
                break;
            case 5:
                lose(marine, 0.5 * G);
                break;
            default:
                lose(tank, 10 * G);
                break;
        }
    }
    if (fights(k_airforce)) {
        switch (six) {
            case 1:
                lose(ennemy_airforce, 2 * H);
                break;
            case 2:
                lose(ennemy_missile, 2 * H);
                lose(ennemy_nuke, 0.5 * H);
                break;
            case 3:
                lose(ennemy_infantry, 1500 * H);
                break;
            case 4:
                lose(ennemy_airforce, 2 * H);
                break;
            case 5:
                lose(ennemy_marine, 0.5 * H);
                break;
            default:
                lose(ennemy_tank, 10 * H);
                break;
        }
    }
    if (fights(e_infantry)) {
        if (three == 1) lose(dca, 8 * G);
        if (three == 2) lose(tank, 10 * G);
        if (three == 3) lose(infantry, 1500 * G);
    }
    if (fights(k_infantry)) {
        if (odd)
            lose(ennemy_infantry, 1500 * H);
        else
            lose(ennemy_tank, 10 * H);
    }
    if (fights(e_marine)) {
        if (odd)
            lose(marine, 0.5 * G);
        else
            lose(airforce, 2 * G);
    }
    if (fights(k_marine)) {
        if (odd)
            lose(ennemy_marine, 0.5 * H);
        else
            lose(ennemy_airforce, 2 * H);
    }
    if (fights(e_missile)) {
        if (three == 1) lose(marine, 5 * G);
        if (three == 2) lose(tank, 100 * G);
        if (three == 3) lose(dca, 80 * G);
    }
    if (fights(k_missile)) {
        if (odd)
            lose(ennemy_tank, 100 * H);
        else
            lose(ennemy_marine, 5 * H);
    }
    if (fights(k_tank)) {
        if (three == 1) lose(ennemy_airforce, 2 * H);
        if (three == 2) lose(ennemy_tank, 10 * H);
        if (three == 3) lose(ennemy_infantry, 1500 * H);
    }
    if (fights(e_tank)) {
        if (three == 1) lose(airforce, 2 * G);
        if (three == 2) lose(tank, 10 * G);
        if (three == 3) lose(infantry, 1500 * G);
    }

    if (fights(e_missile)) lose(ennemy_missile, 10);
    if (fights(k_missile)) lose(missile, 10);

    sub_industry(fx * 0.05 * G);
    sub_agriculture(fx * 0.03 * G);

    const auto civilians = int64_t(G * fx * 500);
    population -= std::min<uint64_t>(population, uint64_t(civilians));
    add_civ_killed(int(civilians));

    if (ennemy_nuke != 0) {
        const int32_t n = std::min(ennemy_nuke, 10);
        const uint64_t victims = 50000 * uint64_t(n);
        population -= std::min(population, victims);
        add_civ_killed(int(victims));
        sub_industry(double(int32_t(1.5 * n)));
        sub_ennemy_nuke(n);
    }
    return 255;
}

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
    set_group(attacker_group);
    war = 0;
    ennemy_tech_level = 0;
    post_zone_refresh();
    unrest_delay = 300;

    Country* first = attacker[0];
    if (first == this) {
        history(name + " liberated by local resistance!");
        add_victory(1);
    } else {
        history(name + " conquered by " + (first ? first->name : std::string("unknown forces")));
        add_defeat(1);
    }

    take_enemy_troops();

    for (Country* away : target)
        if (away && away->attacker[0] == this) away->Retreat(this);

    for (Country* winner : attacker) {
        if (!winner) continue;
        winner->add_victory(1);
        std::replace(winner->target.begin(), winner->target.end(), this, (Country*)nullptr);
    }
    attacker.fill(nullptr);
    target.fill(nullptr);

    CheckUp();
}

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
