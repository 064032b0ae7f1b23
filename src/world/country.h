#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "world/army.h"
#include "world/event.h"
#include "world/message.h"
#include "world/tables.h"

namespace kestrova {

class day;

// One country of the map: its figures, its army, its four outgoing movement
// slots and the war on its soil. The whole simulation runs as its methods.
class Country {
public:
    static constexpr size_t max_name = 255;
    static constexpr int slot_count = 4;

    Country(std::string_view name, uint8_t id, uint8_t group, day& today, GroupTable& groups,
            CountryTable& countries, PoliticTable& politics, WeaponTable& weapons);

    // The archive of a country (archive_country, game_archive.h) names its
    // class "Country" and carries every field of record::country_fields
    // (record_fields.h) under the field's name; the movement targets and
    // attackers travel as country indices.
    static constexpr std::string_view archive_class = "Country";
    // Rebuilds every field from the archive. A field that is missing, of
    // another type or out of its listed bounds keeps a new country's value (zone:
    // an empty box); the game archive refuses such an archive before it gets
    // here. Targets and attackers point into the countries table as it is.
    Country(const Message& archive, day& today, GroupTable& groups, CountryTable& countries,
            PoliticTable& politics, WeaponTable& weapons);
    // A copy of source bound to another world's day and tables (a copy of
    // the world); its targets and attackers still name source's countries,
    // for the world's copy to rebind.
    Country(const Country& source, day& today, GroupTable& groups, CountryTable& countries,
            PoliticTable& politics, WeaponTable& weapons);
    // A country made by the archive constructor, or none unless the
    // archive's class is "Country".
    static std::unique_ptr<Country> Instantiate(const Message& archive, day& today,
                                                GroupTable& groups, CountryTable& countries,
                                                PoliticTable& politics, WeaponTable& weapons);

    // Owners change only here, so that what is derived from them stays true.
    void set_group(uint8_t g);

    // Accessors: set_, sub_ and add_ store the value, the field minus it or the
    // field plus it, then correct the result by the field's rule.
#define KESTROVA_ACCESSORS(field, Arg, rule) \
    void set_##field(Arg v) {                \
        field = rule(v, 0, field);           \
    }                                        \
    void sub_##field(Arg v) {                \
        field = rule(v, -1, field);          \
    }                                        \
    void add_##field(Arg v) {                \
        field = rule(v, 1, field);           \
    }

    KESTROVA_ACCESSORS(victory, int, counter16)
    KESTROVA_ACCESSORS(defeat, int, counter16)
    KESTROVA_ACCESSORS(civ_killed, int, counter16)
    KESTROVA_ACCESSORS(pnb, int, counter16)
    KESTROVA_ACCESSORS(ennemy_nuke, int, army)
    KESTROVA_ACCESSORS(ennemy_missile, int, army)
    KESTROVA_ACCESSORS(ennemy_airforce, int, army)
    KESTROVA_ACCESSORS(ennemy_marine, int, army)
    KESTROVA_ACCESSORS(ennemy_tank, int, army)
    KESTROVA_ACCESSORS(nuke, int, army)
    KESTROVA_ACCESSORS(dca, int, army)
    KESTROVA_ACCESSORS(missile, int, army)
    KESTROVA_ACCESSORS(airforce, int, army)
    KESTROVA_ACCESSORS(marine, int, army)
    KESTROVA_ACCESSORS(tank, int, army)
    KESTROVA_ACCESSORS(ennemy_infantry, int64_t, army)
    KESTROVA_ACCESSORS(industry, double, percent)
    KESTROVA_ACCESSORS(agriculture, double, percent)
    KESTROVA_ACCESSORS(moral, double, percent)
    KESTROVA_ACCESSORS(tech_level, double, technology)
    KESTROVA_ACCESSORS(tax, double, tax_rate)
    KESTROVA_ACCESSORS(birth_rate, double, births)
    KESTROVA_ACCESSORS(money, float, treasury)
    KESTROVA_ACCESSORS(population, uint32_t, people)
#undef KESTROVA_ACCESSORS
    // The infantry's also tell the computer player's mirror of it.
    void set_infantry(int64_t v) {
        infantry = army(v, 0, infantry);
        note_infantry();
    }
    void sub_infantry(int64_t v) {
        infantry = army(v, -1, infantry);
        note_infantry();
    }
    void add_infantry(int64_t v) {
        infantry = army(v, 1, infantry);
        note_infantry();
    }
    // A month's growth goes through a signed 32-bit product capped at 2^31,
    // then is divided: at most 2^31 / 1200 people a month, whatever the
    // birth rate. Above largest_population that growth would wrap the
    // 64-bit figure round to a few people, so the editor refuses it.
    static constexpr uint32_t growth_product_cap = 2147483648u;
    static constexpr uint32_t growth_divisor = 1200;
    static constexpr uint64_t largest_population =
        UINT64_MAX - uint64_t(growth_product_cap / growth_divisor);

    // The whole 64-bit figure, as the editor enters it; the accessors above
    // carry only 32 bits.
    void set_whole_population(uint64_t v) {
        population = v;
    }

    // Daily and monthly ticks.
    void day_passed();
    void day_passed_fake();
    void month_passed();
    void month_passed_fake();

    // Troop movements.
    static int32_t FindDistance(const Country* a, const Country* b);
    // The days a wave from `from` to `to` is given when it leaves (its first
    // move_days): grows with the distance, shrinks with from's tech level.
    static int16_t travel_time(const Country& from, const Country* to);
    // A wave is delivered on the day its move_days counts down to this.
    static constexpr int16_t delivery_move_days = 1;
    // The slot a wave to `to` would take (an engaged one there is refilled),
    // or -1 when it would send nothing: a wave there is still under way, or
    // all four slots hold other targets.
    int send_slot(const Country* to) const;
    // Armies on the move carry no dca: it stays home.
    void send_troops(Country* to, const Army& wanted);
    void attacking(Country* to, const Army& wave);
    void attacked(Country* from, const Army& wave, uint8_t from_group, double from_tech_level);
    void Retreat(Country* to);

    // Battle: 0 fallen, 1 repelled, 255 the fight goes on.
    uint8_t battle();

    // Revolutions and the end of the game.
    void Revolution();
    void CheckUp();
    // The two ends of the game without the annihilation before them: for a
    // world the editor or a loaded game left in one group's hands, where no
    // country has just fallen.
    void CheckEnd();

    // Computer player, purchases and power.
    uint8_t buy(const Army& wanted);
    int32_t PowerCalc();
    // PowerCalc's figure without storing it, for what previews the rules.
    int32_t power_figure() const;
    void GroupPower();
    // Reads every country's figures afresh; the daily tick's own call trusts
    // the day's mirror of them (OwnerIndex::refresh_day).
    void ComputerPlay();
    void set_army();
    void default_army();

    // Read by every computer country's daily look over the world: kept
    // together so that one cache line serves the look.
    uint8_t group;  // change it with set_group
    int16_t war = 0;
    int32_t infantry = 0;
    float center_x = 100.0f, center_y = 100.0f;
    std::array<Country*, slot_count> attacker{};

    GroupTable& groups;
    CountryTable& countries;
    PoliticTable& politics;
    WeaponTable& weapons;
    day& today;
    Rect zone;
    int32_t occupied = 0;
    int32_t default_infantry = 0, default_tank = 0, default_marine = 0, default_airforce = 0,
            default_missile = 0, default_dca = 0, default_nuke = 0;
    uint8_t attacker_group;
    std::array<int16_t, slot_count> move_days{};
    std::array<uint8_t, slot_count> moving{};
    uint8_t last_month = 0;  // 0: the first simulated day runs the monthly step too
    uint8_t access_sea = 1;
    uint8_t access_nukes = 0;
    uint8_t temperature = 1;
    uint8_t climate_temperature = 3;
    uint8_t rainfall = 1;
    uint8_t climate_rainfall = 3;
    int32_t money = 1;
    std::string name;
    int32_t power = 0;
    std::array<Country*, slot_count> target{};
    uint64_t population = 0;
    int16_t defeat = 0;
    int16_t victory = 0;
    int16_t civ_killed = 0;
    int16_t pnb = 0;
    double moral = 100.0;
    double birth_rate = 1.5;
    double tech_level = 5.0;
    double ennemy_tech_level = 0;
    double tax = 10.0;
    double agriculture = 100.0;
    double industry = 100.0;
    double resistance = 0;
    double resistance_days = 0;
    int32_t marine = 0, airforce = 0, missile = 0, dca = 0, tank = 0, nuke = 0;
    std::array<std::array<int32_t, 6>, slot_count> sent{};
    int32_t ennemy_infantry = 0, ennemy_marine = 0, ennemy_airforce = 0, ennemy_missile = 0,
            ennemy_tank = 0, ennemy_nuke = 0;
    std::array<uint8_t, 12> fighting{};
    uint8_t id;
    uint8_t battle_turn = 0;
    uint8_t origin_group;
    int32_t unrest_delay = 150;

private:
    // The correction rules; how = 0 set, -1 sub, +1 add.
    static int16_t counter16(int v, int how, int16_t field);
    static int32_t army(int64_t v, int how, int32_t field);
    static double percent(double v, int how, double field);
    static double technology(double v, int how, double field);
    static double tax_rate(double v, int how, double field);
    static double births(double v, int how, double field);
    static int32_t treasury(float v, int how, int32_t field);
    static uint64_t people(uint32_t v, int how, uint64_t field);

    Group* group_record(uint8_t index) const {
        return groups[index].get();
    }
    Politic* politic_of_group(uint8_t group_index) const;
    void post_zone_refresh();
    void computer_play();
    // After any write of infantry that bypasses the accessors.
    void note_infantry();
    // An event about this country, dated today, owned by its group of the
    // moment; the caller fills in the rest.
    Event event(EventKind kind) const;
    // A history entry and what it tells, written together.
    void history(const Event& event, std::string_view text);
    // An event the rules write no text for: recorded, the mailbox untouched.
    void record_event(const Event& event);

    void move_troops();
    void release_slots();
    void resist();
    void starve();
    void settle_fall();
    void settle_repelled();
    void take_enemy_troops();
    void end_of_game(const Event& event, const std::string& text, const char* button);
    bool whole_world_conquered();
    void ideology_victory();
    void deliver_reinforcements(const Army& wave);

    // The battle's pieces, in the order a round runs them.
    struct BattleFactors {
        double G;   // what the attackers inflict
        double H;   // what the defenders inflict
        double fx;  // the attackers' technology factor
    };
    void mark_fighting();
    int64_t defence_power() const;
    int64_t attack_power() const;
    // 0 surrendered, 1 the attackers captured, 255 neither.
    uint8_t overwhelmed(int64_t p_def, int64_t p_att);
    BattleFactors battle_factors(int64_t p_def, int64_t p_att) const;
    void fight_phase(int phase, const BattleFactors& f);
    void spend_ammunition();
    void civilian_losses(const BattleFactors& f);
    void nuclear_losses();
};

}  // namespace kestrova
