#include "world/country.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/day.h"
#include "world/group.h"
#include "world/message_codec.h"
#include "world/politic.h"
#include "world/services.h"
#include "world/text.h"

namespace kestrova {

Country::Country(std::string_view name, uint8_t id, uint8_t group, day& today, GroupTable& groups,
                 CountryTable& countries, PoliticTable& politics, WeaponTable& weapons)
    : group(group),
      groups(groups),
      countries(countries),
      politics(politics),
      weapons(weapons),
      today(today),
      zone{float(today.map_width - 1), float(today.map_height - 1), 0, 0},
      attacker_group(group),
      name(bounded_text(name, max_name)),
      id(id),
      origin_group(group) {}

namespace {
// The archive's readers: a value that is missing, of another type or out of
// its field's range leaves the field as it was.
template <class T>
void read(const Message& archive, const char* name, T& field) {
    if (const auto v = archive.find<T>(name)) field = *v;
}

template <class T>
void read_int(const Message& archive, const char* name, T& field, int64_t low, int64_t high) {
    const auto v = archive.find<int32_t>(name);
    if (v && *v >= low && *v <= high) field = T(*v);
}

bool finite_in(double v, double low, double high) {
    return std::isfinite(v) && v >= low && v <= high;
}

void read_real(const Message& archive, const char* name, double& field, double low, double high) {
    const auto v = archive.find<double>(name);
    if (v && finite_in(*v, low, high)) field = *v;
}

void read_links(const Message& archive, const char* name, CountryTable& countries,
                std::array<Country*, Country::slot_count>& links) {
    std::array<int16_t, Country::slot_count> index{};
    const auto bytes = archive.find<Message::Bytes>(name);
    if (!bytes || !unpack(*bytes, index)) return;
    for (size_t k = 0; k < links.size(); ++k)
        links[k] = index[k] >= 0 && index[k] < 256 ? countries[size_t(index[k])].get() : nullptr;
}
}  // namespace

Country::Country(const Message& archive, day& today, GroupTable& groups, CountryTable& countries,
                 PoliticTable& politics, WeaponTable& weapons)
    : group(0),
      groups(groups),
      countries(countries),
      politics(politics),
      weapons(weapons),
      today(today),
      zone{0, 0, -1, -1},
      attacker_group(0),
      id(0),
      origin_group(0) {
    constexpr int64_t i32max = std::numeric_limits<int32_t>::max();
    constexpr int64_t i16max = std::numeric_limits<int16_t>::max();
    const double huge = std::numeric_limits<double>::max();

    read_int(archive, "id", id, 0, 255);
    read_int(archive, "group", group, 0, 255);
    read_int(archive, "origin_group", origin_group, 0, 255);
    read_int(archive, "attacker_group", attacker_group, 0, 255);
    if (const auto v = archive.find<std::string>("name");
        v && v->size() <= max_name && v->find('\0') == std::string::npos)
        name = *v;
    if (const auto r = archive.find<Rect>("zone");
        r && std::isfinite(r->left) && std::isfinite(r->top) && std::isfinite(r->right) &&
        std::isfinite(r->bottom))
        zone = *r;
    if (const auto v = archive.find<float>("center_x"); v && std::isfinite(*v)) center_x = *v;
    if (const auto v = archive.find<float>("center_y"); v && std::isfinite(*v)) center_y = *v;

    read_int(archive, "occupied", occupied, 0, 1);
    read_int(archive, "war", war, 0, 1);
    read_int(archive, "default_infantry", default_infantry, 0, i32max);
    read_int(archive, "default_tank", default_tank, 0, i32max);
    read_int(archive, "default_marine", default_marine, 0, i32max);
    read_int(archive, "default_airforce", default_airforce, 0, i32max);
    read_int(archive, "default_missile", default_missile, 0, i32max);
    read_int(archive, "default_dca", default_dca, 0, i32max);
    read_int(archive, "default_nuke", default_nuke, 0, i32max);
    read_int(archive, "last_month", last_month, 0, 12);
    read_int(archive, "access_sea", access_sea, 0, 1);
    read_int(archive, "access_nukes", access_nukes, 0, 1);
    read_int(archive, "temperature", temperature, 1, 5);
    read_int(archive, "climate_temperature", climate_temperature, 1, 5);
    read_int(archive, "rainfall", rainfall, 1, 5);
    read_int(archive, "climate_rainfall", climate_rainfall, 1, 5);
    if (const auto v = archive.find<int32_t>("money"); v && *v != 0) money = *v;
    read_int(archive, "power", power, 0, i32max);
    read(archive, "population", population);
    read_int(archive, "defeat", defeat, 0, i16max);
    read_int(archive, "victory", victory, 0, i16max);
    read_int(archive, "civ_killed", civ_killed, 0, i16max);
    read_int(archive, "pnb", pnb, 0, i16max);
    read_real(archive, "moral", moral, 25, 100);
    read_real(archive, "birth_rate", birth_rate, 1, huge);
    read_real(archive, "tech_level", tech_level, 5, 100);
    read_real(archive, "ennemy_tech_level", ennemy_tech_level, 0, 100);
    read_real(archive, "tax", tax, 1, 100);
    read_real(archive, "agriculture", agriculture, 25, 100);
    read_real(archive, "industry", industry, 25, 100);
    read_real(archive, "resistance", resistance, 0, 100);
    read_real(archive, "resistance_days", resistance_days, 0, huge);
    read_int(archive, "infantry", infantry, 0, i32max);
    read_int(archive, "tank", tank, 0, i32max);
    read_int(archive, "marine", marine, 0, i32max);
    read_int(archive, "airforce", airforce, 0, i32max);
    read_int(archive, "missile", missile, 0, i32max);
    read_int(archive, "dca", dca, 0, i32max);
    read_int(archive, "nuke", nuke, 0, i32max);
    read_int(archive, "ennemy_infantry", ennemy_infantry, 0, i32max);
    read_int(archive, "ennemy_tank", ennemy_tank, 0, i32max);
    read_int(archive, "ennemy_marine", ennemy_marine, 0, i32max);
    read_int(archive, "ennemy_airforce", ennemy_airforce, 0, i32max);
    read_int(archive, "ennemy_missile", ennemy_missile, 0, i32max);
    read_int(archive, "ennemy_nuke", ennemy_nuke, 0, i32max);
    read_int(archive, "battle_turn", battle_turn, 0, 12);
    read_int(archive, "unrest_delay", unrest_delay, 0, i32max);

    const auto array = [&](const char* field_name, auto& values, auto valid) {
        auto read_values = values;
        const auto bytes = archive.find<Message::Bytes>(field_name);
        if (!bytes || !unpack(*bytes, read_values)) return;
        if (std::all_of(read_values.begin(), read_values.end(), valid)) values = read_values;
    };
    array("move_days", move_days, [](int16_t v) { return v >= 0; });
    array("moving", moving, [](uint8_t v) { return v <= 1; });
    array("fighting", fighting, [](uint8_t v) { return v <= 1; });
    std::array<int32_t, 4 * 6> flat_sent{};
    for (size_t k = 0; k < sent.size(); ++k)
        std::copy(sent[k].begin(), sent[k].end(), flat_sent.begin() + ptrdiff_t(6 * k));
    array("sent", flat_sent, [](int32_t v) { return v >= 0; });
    for (size_t k = 0; k < sent.size(); ++k)
        std::copy_n(flat_sent.begin() + ptrdiff_t(6 * k), 6, sent[k].begin());
    read_links(archive, "target", countries, target);
    read_links(archive, "attacker", countries, attacker);
}

std::unique_ptr<Country> Country::Instantiate(const Message& archive, day& today,
                                              GroupTable& groups, CountryTable& countries,
                                              PoliticTable& politics, WeaponTable& weapons) {
    if (archive.find<std::string>("class") != std::string(archive_class)) return nullptr;
    return std::make_unique<Country>(archive, today, groups, countries, politics, weapons);
}

void Country::set_group(uint8_t g) {
    group = g;
    today.ownership_epoch += 1;
}

void CountryRelease::operator()(Country* c) const {
    c->~Country();
}

namespace {
// Amounts far outside any army's range saturate alike; keeping them within
// +-2^62 lets field +- v be formed without overflow.
int64_t tame(int64_t v) {
    constexpr int64_t limit = int64_t(1) << 62;
    return std::clamp(v, -limit, limit);
}

double bound(double v, double low, double high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

int64_t truncate_to_int(double v) {
    // Converting an out-of-range floating value is undefined: clamp first.
    if (!(v == v)) return 0;
    return int64_t(std::clamp(v, -9.2e18, 9.2e18));
}
}  // namespace

int16_t Country::counter16(int v, int how, int16_t field) {
    const int64_t result = how == 0 ? int64_t(v) : int64_t(field) + how * int64_t(v);
    const auto cut = int16_t(uint16_t(uint64_t(result)));  // two's complement, 16 bits
    return cut <= 0 ? int16_t(0) : cut;
}

int32_t Country::army(int64_t v, int how, int32_t field) {
    v = tame(v);
    const int64_t result = how == 0 ? v : int64_t(field) + how * v;
    if (result <= 0) return 0;
    return int32_t(std::min<int64_t>(result, std::numeric_limits<int32_t>::max()));
}

double Country::percent(double v, int how, double field) {
    return bound(how == 0 ? v : field + how * v, 25, 100);
}

double Country::technology(double v, int how, double field) {
    return bound(how == 0 ? v : field + how * v, 5, 100);
}

double Country::tax_rate(double v, int how, double field) {
    const double result = how == 0 ? v : field + how * v;
    if (result < 1) return 1;
    if (result >= 100) return 100;
    return result;
}

double Country::births(double v, int how, double field) {
    const double result = how == 0 ? v : field + how * v;
    return result < 1 ? 1 : result;
}

int32_t Country::treasury(float v, int how, int32_t field) {
    const auto amount = uint32_t(
        int32_t(std::clamp<int64_t>(truncate_to_int(v), std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max())));
    uint32_t result = amount;
    if (how > 0) result = uint32_t(field) + amount;
    if (how < 0) result = uint32_t(field) - amount;
    const auto stored = int32_t(result);  // the 32-bit result, wrapped
    return stored == 0 ? 1 : stored;
}

uint64_t Country::people(uint32_t v, int how, uint64_t field) {
    if (how == 0) return v;
    if (how > 0) return field + v;
    return field > v ? field - v : 0;
}

Politic* Country::politic_of_group(uint8_t group_index) const {
    const Group* g = group_record(group_index);
    return g ? politics[g->politic].get() : nullptr;
}

void Country::history(std::string_view text) {
    today.add_history(text);
}

void Country::post_zone_refresh() {
    Message refresh(four_cc("mprc"));
    refresh.add_rect("zone", zone);
    today.services->post_message(WindowId::main_window, std::move(refresh));
}

}  // namespace kestrova
