#pragma once

// The fields of the records a game is made of, each listed once: its name in
// the archive, its member, its bounds and its place in the JSON dump. The
// archive's writer, tolerant reader and checker, the dump and the soak's
// checks all walk these tables, so that a field or a bound is written down
// in one place only.
//
// Each table lists its record's fields in the order the archive's writer
// adds them and its checker reads them (which fault it names first; the
// archive itself keeps its fields by name); the dump's order is each
// field's `dump` place.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "world/colour.h"
#include "world/country.h"
#include "world/day.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/message.h"
#include "world/message_codec.h"
#include "world/politic.h"

namespace kestrova::record {

// What a field must hold beyond its bounds.
enum class Rule : uint8_t {
    bounds,     // low..high (integers and reals; each element of an array)
    own_index,  // the record's own index in its table (low..high when read alone)
    group,      // a group of the game
    politic,    // a politic of the game
    nonzero,    // never 0 (the treasury)
    flag_file,  // a file name or an absolute path
};

inline constexpr double no_limit = std::numeric_limits<double>::max();

template <class R, class M>
struct Field {
    using Record = R;
    using Member = M;
    std::string_view name;
    M R::*member;
    double low = 0, high = 0;
    int dump = -1;  // its place in the dump; -1: not dumped
    Rule rule = Rule::bounds;
    bool soak = false;             // the soak checks it between days
    std::string_view dump_name{};  // when the dump names it otherwise
    // Bounds that hang on fields read before it (a month's length on the
    // month); low and high come in as the fixed ones.
    void (*bounds_of)(const R& record, double& low, double& high) = nullptr;

    constexpr Field ruled(Rule r) const {
        Field f = *this;
        f.rule = r;
        return f;
    }
    constexpr Field soaked() const {
        Field f = *this;
        f.soak = true;
        return f;
    }
    constexpr Field dumped_as(std::string_view n) const {
        Field f = *this;
        f.dump_name = n;
        return f;
    }
    constexpr Field bounded_by(void (*b)(const R&, double&, double&)) const {
        Field f = *this;
        f.bounds_of = b;
        return f;
    }
    // The bounds a value must keep in this record as read so far.
    void bounds(const R& record, double& low, double& high) const {
        low = this->low;
        high = this->high;
        if (bounds_of) bounds_of(record, low, high);
    }
    constexpr std::string_view dump_key() const { return dump_name.empty() ? name : dump_name; }
};

template <class R, class M>
constexpr Field<R, M> field(std::string_view name, M R::*member, double low, double high,
                            int dump) {
    return Field<R, M>{name, member, low, high, dump};
}
// A field of record R held in one of its parts (the day's calendar, ranges,
// ...): the member is taken as R's own.
template <class R, class M, class Part>
constexpr Field<R, M> field_of(std::string_view name, M Part::*member, double low, double high,
                               int dump) {
    return Field<R, M>{name, static_cast<M R::*>(member), low, high, dump};
}

template <class T>
inline constexpr bool is_array_v = false;
template <class T, size_t N>
inline constexpr bool is_array_v<std::array<T, N>> = true;

// Fields kept as int32 in the archive: bytes, flags and 16- and 32-bit counters.
template <class M>
inline constexpr bool is_small_integer_v = std::is_integral_v<M> && sizeof(M) <= 4;

using Links = std::array<Country*, Country::slot_count>;
using Sent = decltype(Country::sent);

inline constexpr double i32max = std::numeric_limits<int32_t>::max();
inline constexpr double i32min = std::numeric_limits<int32_t>::min();
inline constexpr double i16max = std::numeric_limits<int16_t>::max();

// clang-format off
inline constexpr auto country_fields = std::make_tuple(
    field("name", &Country::name, 0, Country::max_name, 1),
    field("id", &Country::id, 0, 255, 0).ruled(Rule::own_index).dumped_as("index"),
    field("group", &Country::group, 0, 255, 2).ruled(Rule::group).soaked(),
    field("origin_group", &Country::origin_group, 0, 255, 3).ruled(Rule::group).soaked(),
    field("attacker_group", &Country::attacker_group, 0, 255, 4).ruled(Rule::group).soaked(),
    field("zone", &Country::zone, 0, 0, 53),
    field("center_x", &Country::center_x, -no_limit, no_limit, 51),
    field("center_y", &Country::center_y, -no_limit, no_limit, 52),
    field("occupied", &Country::occupied, 0, 1, 36).soaked(),
    field("war", &Country::war, 0, 1, 35).soaked(),
    field("default_infantry", &Country::default_infantry, 0, i32max, 28),
    field("default_tank", &Country::default_tank, 0, i32max, 29),
    field("default_marine", &Country::default_marine, 0, i32max, 30),
    field("default_airforce", &Country::default_airforce, 0, i32max, 31),
    field("default_missile", &Country::default_missile, 0, i32max, 32),
    field("default_dca", &Country::default_dca, 0, i32max, 33),
    field("default_nuke", &Country::default_nuke, 0, i32max, 34),
    field("move_days", &Country::move_days, 0, i16max, 56).soaked(),
    field("moving", &Country::moving, 0, 1, 55).soaked(),
    field("last_month", &Country::last_month, 0, 12, 50).soaked(),
    field("access_sea", &Country::access_sea, 0, 1, 48),
    field("access_nukes", &Country::access_nukes, 0, 1, 49),
    field("temperature", &Country::temperature, 1, 5, 44).soaked(),
    field("climate_temperature", &Country::climate_temperature, 1, 5, 45).soaked(),
    field("rainfall", &Country::rainfall, 1, 5, 46).soaked(),
    field("climate_rainfall", &Country::climate_rainfall, 1, 5, 47).soaked(),
    field("money", &Country::money, i32min, i32max, 6).ruled(Rule::nonzero).soaked(),
    field("power", &Country::power, 0, i32max, 43).soaked(),
    field("target", &Country::target, -1, 255, 54).soaked(),
    field("population", &Country::population, 0, 0, 5),
    field("defeat", &Country::defeat, 0, i16max, 40).soaked(),
    field("victory", &Country::victory, 0, i16max, 39).soaked(),
    field("civ_killed", &Country::civ_killed, 0, i16max, 41).soaked(),
    field("pnb", &Country::pnb, 0, i16max, 14).soaked(),
    field("moral", &Country::moral, 25, 100, 7).soaked(),
    field("birth_rate", &Country::birth_rate, 1, no_limit, 8).soaked(),
    field("tech_level", &Country::tech_level, 5, 100, 9).soaked(),
    field("ennemy_tech_level", &Country::ennemy_tech_level, 0, 100, 10),
    field("tax", &Country::tax, 1, 100, 13).soaked(),
    field("agriculture", &Country::agriculture, 25, 100, 11).soaked(),
    field("industry", &Country::industry, 25, 100, 12).soaked(),
    field("resistance", &Country::resistance, 0, 100, 37).soaked(),
    field("resistance_days", &Country::resistance_days, 0, no_limit, 38),
    field("marine", &Country::marine, 0, i32max, 17).soaked(),
    field("airforce", &Country::airforce, 0, i32max, 18).soaked(),
    field("missile", &Country::missile, 0, i32max, 19).soaked(),
    field("dca", &Country::dca, 0, i32max, 20).soaked(),
    field("tank", &Country::tank, 0, i32max, 16).soaked(),
    field("nuke", &Country::nuke, 0, i32max, 21).soaked(),
    field("sent", &Country::sent, 0, i32max, 57).soaked(),
    field("infantry", &Country::infantry, 0, i32max, 15).soaked(),
    field("ennemy_infantry", &Country::ennemy_infantry, 0, i32max, 22).soaked(),
    field("ennemy_marine", &Country::ennemy_marine, 0, i32max, 24).soaked(),
    field("ennemy_airforce", &Country::ennemy_airforce, 0, i32max, 25).soaked(),
    field("ennemy_missile", &Country::ennemy_missile, 0, i32max, 26).soaked(),
    field("ennemy_tank", &Country::ennemy_tank, 0, i32max, 23).soaked(),
    field("ennemy_nuke", &Country::ennemy_nuke, 0, i32max, 27).soaked(),
    field("fighting", &Country::fighting, 0, 1, 59).soaked(),
    field("battle_turn", &Country::battle_turn, 0, 12, 60).soaked(),
    field("unrest_delay", &Country::unrest_delay, 0, i32max, 42),
    field("attacker", &Country::attacker, -1, 255, 58).soaked());

inline constexpr auto group_fields = std::make_tuple(
    field("name", &Group::name, 0, Group::max_name, 1),
    field("id", &Group::id, 0, 255, 0).ruled(Rule::own_index),
    field("politic", &Group::politic, 0, 255, 2).ruled(Rule::politic),
    field("colour", &Group::colour, 0, 255, -1),
    field("flag_file", &Group::flag_file, 0, Group::max_name, -1).ruled(Rule::flag_file),
    field("power_total", &Group::power_total, 0, 0, 5),
    field("power_share", &Group::power_share, 0, 100, 6),
    field("alive", &Group::alive, 0, 1, 4),
    field("player", &Group::player, 0, 8, 3));

inline constexpr auto politic_fields = std::make_tuple(
    field("name", &Politic::name, 0, Politic::max_name, 1),
    field("id", &Politic::id, 0, 255, 0).ruled(Rule::own_index),
    field("relations", &Politic::relations, 0, neutral_relation, -1),
    field("alive", &Politic::alive, 0, 1, 2),
    field("repression", &Politic::repression, 0, Politic::max_level, 3),
    field("propaganda", &Politic::propaganda, 0, Politic::max_level, 4));

// The longest day the speed window sets; a countdown never starts higher.
inline constexpr int32_t max_pulses_per_day = ClockSettings::max_pulses_per_day;

// The calendar and the state play depends on, as a save keeps them. The
// archive keeps its fields by name, so the order here is only the order
// they are checked in: each after the fields its bounds hang on.
inline constexpr auto day_fields = std::make_tuple(
    field_of<day>("day.day_count", &day::day_count, 1, max_loaded_day_count, -1),
    field_of<day>("day.month", &day::month, 1, 12, -1),
    field_of<day>("day.month_length", &day::month_length, 28, 31, -1)
        .bounded_by(+[](const day& d, double& low, double& high) {
            low = high = month_length_of(d.month);
        }),
    field_of<day>("day.day_of_month", &day::day_of_month, 1, 31, -1)
        .bounded_by(+[](const day& d, double&, double& high) { high = d.month_length; }),
    field_of<day>("day.years", &day::years, 0, max_loaded_year, -1),
    field_of<day>("day.start_year", &day::start_year, i32min, max_loaded_year, -1),
    field_of<day>("day.year", &day::year, i32min, max_loaded_year, -1),
    field_of<day>("day.pulses_per_day", &day::pulses_per_day, 1, max_pulses_per_day, -1),
    // -1 while a clock step is under way (see restore_game). Above the day's
    // length when the player shortened the day meanwhile.
    field_of<day>("day.pulse_countdown", &day::pulse_countdown, -1, max_pulses_per_day, -1),
    field_of<day>("day.extra_days_per_step", &day::extra_days_per_step, 0, i16max, -1),
    field_of<day>("day.log_resistance", &day::log_resistance, 0, 1, -1),
    field_of<day>("day.level", &day::level, 0, 2, -1),
    field_of<day>("day.paused", &day::paused, 0, 1, -1),
    field_of<day>("day.playing", &day::playing, 0, 1, -1),
    field_of<day>("day.editing", &day::editing, 0, 1, -1),
    field_of<day>("day.first_country", &day::first_country, 0, 255, -1),
    field_of<day>("day.last_country", &day::last_country, 0, 255, -1)
        .bounded_by(+[](const day& d, double& low, double&) { low = d.first_country; }),
    field_of<day>("day.first_group", &day::first_group, 0, 255, -1),
    field_of<day>("day.last_group", &day::last_group, 0, 255, -1)
        .bounded_by(+[](const day& d, double& low, double&) { low = d.first_group; }),
    field_of<day>("day.first_politic", &day::first_politic, 0, 255, -1),
    field_of<day>("day.last_politic", &day::last_politic, 0, 255, -1)
        .bounded_by(+[](const day& d, double& low, double&) { low = d.first_politic; }),
    field_of<day>("day.history", &day::history, 0, day::history_capacity, -1));

// The windows' selection as a save keeps it, under the names it had when it
// was part of the day.
inline constexpr auto selection_fields = std::make_tuple(
    field_of<Selection>("day.selected_country", &Selection::selected_country, 0, 255, -1),
    field_of<Selection>("day.selected_group", &Selection::selected_group, 0, 255, -1),
    field_of<Selection>("day.selected_politic", &Selection::selected_politic, 0, 255, -1));
// clang-format on

// Calls visit(field) for every field of the table, in the archive's order.
template <class Table, class Visit>
constexpr void each(const Table& table, Visit&& visit) {
    std::apply([&](const auto&... f) { (visit(f), ...); }, table);
}

// How many fields of the table the dump writes; every place 0..n-1 once.
template <class Table>
constexpr int dump_count(const Table& table) {
    int n = 0;
    each(table, [&](const auto& f) { n += f.dump >= 0; });
    return n;
}
template <class Table>
constexpr bool dump_places_unique(const Table& table) {
    const int n = dump_count(table);
    std::array<int, std::tuple_size_v<Table>> seen{};
    bool ok = true;
    each(table, [&](const auto& f) {
        if (f.dump < 0) return;
        if (f.dump >= n || seen[size_t(f.dump)]++) ok = false;
    });
    return ok;
}
static_assert(dump_places_unique(country_fields));
static_assert(dump_places_unique(group_fields));
static_assert(dump_places_unique(politic_fields));

// The values the archive keeps for the fields that are not plain numbers.
inline std::array<int16_t, Country::slot_count> link_indices(const Links& links) {
    std::array<int16_t, Country::slot_count> out{};
    for (size_t k = 0; k < links.size(); ++k)
        out[k] = links[k] ? int16_t(links[k]->id) : int16_t(-1);
    return out;
}
inline std::array<int32_t, 4 * 6> flat(const Sent& sent) {
    std::array<int32_t, 4 * 6> out{};
    for (size_t k = 0; k < sent.size(); ++k)
        for (size_t j = 0; j < 6; ++j) out[6 * k + j] = sent[k][j];
    return out;
}
inline Sent unflat(const std::array<int32_t, 4 * 6>& values) {
    Sent out{};
    for (size_t k = 0; k < out.size(); ++k)
        for (size_t j = 0; j < 6; ++j) out[k][j] = values[6 * k + j];
    return out;
}
inline std::array<uint8_t, 4> colour_bytes(const Colour& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

// The array an array field travels as in the archive.
template <class M>
auto archived_array(const M& v) {
    if constexpr (std::is_same_v<M, Links>)
        return link_indices(v);
    else if constexpr (std::is_same_v<M, Sent>)
        return flat(v);
    else if constexpr (std::is_same_v<M, Colour>)
        return colour_bytes(v);
    else
        return v;
}
template <class M>
using Archived = decltype(archived_array(std::declval<const M&>()));
template <class M>
inline constexpr bool is_bytes_v = is_array_v<M> || std::is_same_v<M, Colour>;

// A field's value as it is read from the archive, before it is put in place.
template <class M>
using Stored = std::conditional_t<is_bytes_v<M>, Archived<M>, M>;

// Puts a value read from the archive in place; links are the caller's, who
// knows the countries they lead to.
template <class M>
void assign(M& out, const Stored<M>& v) {
    if constexpr (std::is_same_v<M, Colour>)
        out = Colour{v[0], v[1], v[2], v[3]};
    else if constexpr (std::is_same_v<M, Sent>)
        out = unflat(v);
    else if constexpr (!std::is_same_v<M, Links>)
        out = v;
}

// Within the field's bounds: finite, and low..high where it has them.
template <class R, class M, class V>
bool within(const Field<R, M>& f, V v) {
    if constexpr (std::is_floating_point_v<V>)
        return std::isfinite(v) && v >= f.low && v <= f.high;
    else
        return double(v) >= f.low && double(v) <= f.high;
}

// Adds every field of the record to the archive.
template <class Table, class R>
void write(Message& m, const Table& table, const R& record) {
    each(table, [&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        const std::string name(f.name);
        const M& v = record.*f.member;
        if constexpr (std::is_same_v<M, std::string>)
            m.add_string(name, v);
        else if constexpr (std::is_same_v<M, Rect>)
            m.add_rect(name, v);
        else if constexpr (std::is_same_v<M, uint64_t>)
            m.add_uint64(name, v);
        else if constexpr (std::is_same_v<M, float>)
            m.add_float(name, v);
        else if constexpr (std::is_same_v<M, double>)
            m.add_double(name, v);
        else if constexpr (is_small_integer_v<M>)
            m.add_int32(name, v);
        else if constexpr (std::is_same_v<M, Colour>)
            m.add_bytes(name, {v.red, v.green, v.blue, v.alpha});
        else
            m.add_bytes(name, pack(archived_array(v)));
    });
}

}  // namespace kestrova::record
