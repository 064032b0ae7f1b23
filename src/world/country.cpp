/*
 * Creates, restores and copies the record of one country, and holds the arithmetic by which its
 * figures change. The constructors bind a record to the day and tables they are given; a load then
 * runs the archive's values through the record field table into the members. The arithmetic
 * helpers take an amount, a `how` (0 sets, 1 adds, -1 subtracts) and the present value, and return
 * the value to store. Log entries and window messages go out through the shared day, whose
 * ownership counter and owner index have to follow changes of group and infantry.
 */
#include "world/country.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "world/day.h"
#include "world/group.h"
#include "world/message_codec.h"
#include "world/message_codes.h"
#include "world/politic.h"
#include "world/record_fields.h"
#include "world/services.h"
#include "world/text.h"

namespace kestrova {

// Inside the parentheses, `group` and `name` mean the parameters, not the members. The zone starts
// inside out, the map's far corner given before 0, 0, so that it encloses nothing yet.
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
// The archive's tolerant reader: a value that is missing, of another type or
// out of its field's bounds leaves the field as it was.
template <class F, class M>
void read_field(const Message& archive, const F& f, M& out, CountryTable& countries) {
    const std::string name(f.name);
    if constexpr (std::is_same_v<M, std::string>) {
        const auto v = archive.find<std::string>(name);
        // For a string, f.high is the greatest length in bytes. A text with a zero byte inside is
        // refused whole rather than cut.
        if (v && v->size() <= size_t(f.high) && v->find('\0') == std::string::npos) out = *v;
    } else if constexpr (std::is_same_v<M, Rect>) {
        const auto r = archive.find<Rect>(name);
        // One infinite or NaN side refuses the whole rectangle.
        if (r && std::isfinite(r->left) && std::isfinite(r->top) && std::isfinite(r->right) &&
            std::isfinite(r->bottom))
            out = *r;
    } else if constexpr (std::is_same_v<M, uint64_t>) {
        if (const auto v = archive.find<uint64_t>(name)) out = *v;
    } else if constexpr (std::is_floating_point_v<M>) {
        const auto v = archive.find<M>(name);
        if (v && record::within(f, *v)) out = *v;
    } else if constexpr (record::is_small_integer_v<M>) {
        const auto v = archive.find<int32_t>(name);
        // Read as 32 bits so that the bounds are checked before narrowing: for a byte field
        // bounded at 255, a stored 300 is refused, where a plain cast would make it 44.
        if (v && record::within(f, *v) && (f.rule != record::Rule::nonzero || *v != 0)) out = M(*v);
    } else if constexpr (std::is_same_v<M, record::Links>) {
        // Each link on its own: one outside the table is no link.
        std::array<int16_t, Country::slot_count> index{};
        const auto bytes = archive.find<Message::Bytes>(name);
        if (!bytes || !unpack(*bytes, index)) return;
        // The pointers come from the table as it stands at this moment, so a slot not yet filled
        // gives a null link.
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = index[k] >= 0 && index[k] < 256 ? countries[size_t(index[k])].get() : nullptr;
    } else {
        record::Archived<M> values{};
        const auto bytes = archive.find<Message::Bytes>(name);
        if (!bytes || !unpack(*bytes, values)) return;
        // All or nothing: every value is checked before any is assigned, so one bad value can't
        // leave the member half updated.
        for (const auto v : values)
            if (!record::within(f, v)) return;
        record::assign(out, values);
    }
}
}  // namespace

// Every field, in the order of their declaration; the record table lists
// the same fields, so a new one shows here.
static_assert(std::tuple_size_v<decltype(record::country_fields)> == 61,
              "a new field of Country: copy it in the rebinding copy too");
// Values come from source, but the day and tables come from the arguments. They are references,
// which can't be bound anew after construction, so the copy has to receive them here.
Country::Country(const Country& source, day& today, GroupTable& groups, CountryTable& countries,
                 PoliticTable& politics, WeaponTable& weapons)
    : group(source.group),
      war(source.war),
      infantry(source.infantry),
      center_x(source.center_x),
      center_y(source.center_y),
      attacker(source.attacker),
      groups(groups),
      countries(countries),
      politics(politics),
      weapons(weapons),
      today(today),
      zone(source.zone),
      occupied(source.occupied),
      default_infantry(source.default_infantry),
      default_tank(source.default_tank),
      default_marine(source.default_marine),
      default_airforce(source.default_airforce),
      default_missile(source.default_missile),
      default_dca(source.default_dca),
      default_nuke(source.default_nuke),
      attacker_group(source.attacker_group),
      move_days(source.move_days),
      moving(source.moving),
      last_month(source.last_month),
      access_sea(source.access_sea),
      access_nukes(source.access_nukes),
      temperature(source.temperature),
      climate_temperature(source.climate_temperature),
      rainfall(source.rainfall),
      climate_rainfall(source.climate_rainfall),
      money(source.money),
      name(source.name),
      power(source.power),
      target(source.target),
      population(source.population),
      defeat(source.defeat),
      victory(source.victory),
      civ_killed(source.civ_killed),
      pnb(source.pnb),
      moral(source.moral),
      birth_rate(source.birth_rate),
      tech_level(source.tech_level),
      ennemy_tech_level(source.ennemy_tech_level),
      tax(source.tax),
      agriculture(source.agriculture),
      industry(source.industry),
      resistance(source.resistance),
      resistance_days(source.resistance_days),
      marine(source.marine),
      airforce(source.airforce),
      missile(source.missile),
      dca(source.dca),
      tank(source.tank),
      nuke(source.nuke),
      sent(source.sent),
      ennemy_infantry(source.ennemy_infantry),
      ennemy_marine(source.ennemy_marine),
      ennemy_airforce(source.ennemy_airforce),
      ennemy_missile(source.ennemy_missile),
      ennemy_tank(source.ennemy_tank),
      ennemy_nuke(source.ennemy_nuke),
      fighting(source.fighting),
      id(source.id),
      battle_turn(source.battle_turn),
      origin_group(source.origin_group),
      unrest_delay(source.unrest_delay) {}

// The initialisers matter even though the loop below visits the listed fields: whatever the
// archive lacks, or holds out of bounds, keeps the value set here. The zone's default is again
// inside out.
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
    // Each row of the field table carries a pointer to its member, and the member's type picks the
    // branch of read_field.
    record::each(record::country_fields,
                 [&](const auto& f) { read_field(archive, f, this->*f.member, countries); });
}

std::unique_ptr<Country> Country::Instantiate(const Message& archive, day& today,
                                              GroupTable& groups, CountryTable& countries,
                                              PoliticTable& politics, WeaponTable& weapons) {
    // A missing class compares unequal too, so it also gives null. Bad values in other fields
    // don't; they just leave defaults behind.
    if (archive.find<std::string>("class") != std::string(archive_class)) return nullptr;
    return std::make_unique<Country>(archive, today, groups, countries, politics, weapons);
}

// Changes of owner should come through here: writing `group` directly would leave ownership_epoch
// behind, and anything that compares epochs would miss the change. The epoch moves even if g is
// the present group.
void Country::set_group(uint8_t g) {
    group = g;
    today.ownership_epoch += 1;
}

// Runs the destructor without freeing the memory, so it suits only a country whose storage is
// released elsewhere.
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
    // 9.2e18 lies just below 2^63 (about 9.22e18), so the cast is always in range.
    return int64_t(std::clamp(v, -9.2e18, 9.2e18));
}
}  // namespace

// The result is cut to 16 bits first and floored at 0 after, so the order matters: 32767 + 1
// becomes -32768 and then 0, while setting 65537 gives 1.
int16_t Country::counter16(int v, int how, int16_t field) {
    const int64_t result = how == 0 ? int64_t(v) : int64_t(field) + how * int64_t(v);
    const auto cut = int16_t(uint16_t(uint64_t(result)));  // two's complement, 16 bits
    return cut <= 0 ? int16_t(0) : cut;
}

// Saturates at both ends instead of wrapping: 10 - 25 gives 0, and 2,000,000,000 + 500,000,000
// stops at 2,147,483,647.
int32_t Country::army(int64_t v, int how, int32_t field) {
    v = tame(v);
    const int64_t result = how == 0 ? v : int64_t(field) + how * v;
    if (result <= 0) return 0;
    return int32_t(std::min<int64_t>(result, std::numeric_limits<int32_t>::max()));
}

// Kept within 25 to 100, also when set outright: 30 - 10 gives 25 and 90 + 20 gives 100.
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

// Has a floor of 1 but, unlike the rates above, no ceiling.
double Country::births(double v, int how, double field) {
    const double result = how == 0 ? v : field + how * v;
    return result < 1 ? 1 : result;
}

// The fraction of v is dropped and the amount clamped to 32 bits; the sum itself may wrap, and is
// formed unsigned because signed overflow would be undefined. Only the sign of `how` counts here.
// Debts stay negative, but a result of exactly 0 is stored as 1, so 500 - 500 gives 1.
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

// Compares before subtracting, since the field is unsigned and would wrap to a huge number: 100 -
// 150 gives 0.
uint64_t Country::people(uint32_t v, int how, uint64_t field) {
    if (how == 0) return v;
    if (how > 0) return field + v;
    return field > v ? field - v : 0;
}

// Null when the index has no group record, so callers must check.
Politic* Country::politic_of_group(uint8_t group_index) const {
    const Group* g = group_record(group_index);
    return g ? politics[g->politic].get() : nullptr;
}

// Stamps today's date and the group as it is now: an event made after set_group names the new
// owner. The remaining fields keep Event's defaults until the caller fills them.
Event Country::event(EventKind kind) const {
    Event e;
    e.year = today.year;
    e.month = int8_t(today.month);
    e.day_of_month = int8_t(today.day_of_month);
    e.kind = kind;
    e.country = id;
    e.group = group;
    return e;
}

void Country::history(const Event& event, std::string_view text) {
    today.add_history(event, text);
}

void Country::record_event(const Event& event) {
    today.add_event(event, "");
}

void Country::post_zone_refresh() {
    Message refresh(code::zone_changed);
    refresh.add_rect("zone", zone);
    today.services->post_message(WindowId::main_window, std::move(refresh));
}

// The army and distance figures: the default world, the power preview and
// the owner index need them beside the rules, so they live with the record.
int32_t Country::FindDistance(const Country* a, const Country* b) {
    // A missing country counts as a distance of 100 rather than as an error.
    if (!a || !b) return 100;
    // Each difference loses its fraction before the root is taken: centres 3.9 and 4.2 apart count
    // as 3 and 4, so the root is 5 and the distance 175.
    const auto dx = int64_t(std::fabs(double(a->center_x) - double(b->center_x)));
    const auto dy = int64_t(std::fabs(double(a->center_y) - double(b->center_y)));
    const auto s = int64_t(float(std::sqrt(double(dx * dx + dy * dy))));
    return int32_t(std::min<int64_t>(35 * s, std::numeric_limits<int32_t>::max()));
}

// Call this after writing `infantry`, as default_army does, or the owner index keeps the old
// figure.
void Country::note_infantry() {
    today.owner_index.note_infantry(id, infantry);
}

int32_t Country::power_figure() const {
    // The battle's weights per thousand, each kind's share truncated alone.
    const auto per_mille = [](Unit kind, int64_t count) {
        // Multiplies before dividing, to keep small counts from vanishing early. With weight 10,
        // 150 units give 1, and two such kinds add up to 2, where dividing their joint total would
        // give 3.
        return figures(kind).weight * count / 1000;
    };
    // The 1 added at the end gives a country without forces a power of 1, not 0.
    const int64_t sum = per_mille(Unit::infantry, infantry) + per_mille(Unit::tank, tank) +
                        per_mille(Unit::marine, marine) + per_mille(Unit::airforce, airforce) +
                        per_mille(Unit::missile, missile) + per_mille(Unit::nuke, nuke) +
                        per_mille(Unit::dca, dca) + 1;
    return to_int32(sum);
}

// Works out the default_ figures from population, pnb and tech_level and leaves the present forces
// alone; default_army puts them in place. With pnb at 500, k is 0.25 + 0.45 = 0.7, so 10,000,000
// people give about 28,000 infantry before the technology steps.
void Country::set_army() {
    const double k = 0.25 * (pnb / 500) + 0.45;
    double inf = std::trunc(double(population / 250) * k);
    if (tech_level <= 55) inf = std::trunc(1.25 * inf);
    // The last two steps add up: from 85 on, infantry is divided by 1.35 and then by 1.5, about
    // 2.025 in all. Between 55 and 77 it stays unscaled.
    if (tech_level >= 77) inf = std::trunc(inf / 1.35);
    if (tech_level >= 85) inf = std::trunc(inf / 1.5);
    default_infantry = to_int32(inf);
    default_tank = to_int32(k * double(population / 300000));
    default_marine = to_int32(2 * k * double(population / 4500000));
    default_airforce = to_int32(2 * k * double(population / 1500000));
    default_missile = to_int32(2 * k * double(population / 900000));
    default_nuke = 0;
    // Here k is in the divisor, so a higher pnb lowers this figure while it raises the others. At
    // k = 0.7, 10,000,000 people give 10,000,000 / 1,120,000, about 8.9 before conversion.
    default_dca = to_int32(double(population) / (2 * k * 800000));
}

// Replaces the present forces with the default_ figures as they stand, without working them out
// again; run set_army first if population, pnb or tech_level has changed.
void Country::default_army() {
    infantry = default_infantry;
    note_infantry();
    tank = default_tank;
    marine = default_marine;
    airforce = default_airforce;
    missile = default_missile;
    dca = default_dca;
    nuke = default_nuke;
}

}  // namespace kestrova
