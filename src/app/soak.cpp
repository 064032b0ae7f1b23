#include "app/soak.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "world/world.h"

namespace kestrova {

namespace {
// No country grows anywhere near this; a figure above it came from an
// unsigned subtraction that went below zero.
constexpr uint64_t kWrappedPopulation = uint64_t(1) << 62;
constexpr std::string_view kSeparator = "\n\t\t\t\t";

class Fault {
public:
    Fault(const Country& c) { out_ << "country " << int(c.id) << " (" << c.name << "): "; }
    template <class T>
    Fault& operator<<(const T& v) {
        out_ << v;
        return *this;
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

bool in(double v, double low, double high) {
    return std::isfinite(v) && v >= low && v <= high;
}
}  // namespace

std::string SoakChecker::check_world() const {
    const day& today = world_.today;
    if (today.first_country > today.last_country || today.first_group > today.last_group ||
        today.first_politic > today.last_politic)
        return "the in-use ranges are empty";
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = world_.groups[size_t(g)].get();
        if (!group) return "group " + std::to_string(g) + " of the in-use range is missing";
        if (group->politic < today.first_politic || group->politic > today.last_politic ||
            !world_.politics[group->politic])
            return "group " + std::to_string(g) + " has politic " +
                   std::to_string(int(group->politic)) + ", outside the politics in use";
    }
    // Targets and attackers must be countries of the table, found without
    // following the pointers.
    std::vector<const Country*> table;
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = world_.countries[size_t(i)].get()) table.push_back(c);
    std::sort(table.begin(), table.end(), std::less<>());
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (std::string fault = check_country(i, table); !fault.empty()) return fault;
    return {};
}

std::string SoakChecker::check_country(int index, const std::vector<const Country*>& table) const {
    const day& today = world_.today;
    const Country* country = world_.countries[size_t(index)].get();
    if (!country) return "country " + std::to_string(index) + " of the in-use range is missing";
    const Country& c = *country;
    const auto fault = [&c]() { return Fault(c); };
    if (c.id != index)
        return (fault() << "stored at " << index << " but its id is " << int(c.id)).str();

    const auto group_in_use = [&](uint8_t g) {
        return g >= today.first_group && g <= today.last_group && world_.groups[g] != nullptr;
    };
    const struct {
        const char* name;
        uint8_t value;
    } group_fields[] = {
        {"group", c.group}, {"origin_group", c.origin_group}, {"attacker_group", c.attacker_group}};
    for (const auto& f : group_fields)
        if (!group_in_use(f.value))
            return (fault() << f.name << " " << int(f.value) << " is not a group in use").str();

    const struct {
        const char* name;
        int16_t value;
    } counters[] = {
        {"victory", c.victory}, {"defeat", c.defeat}, {"civ_killed", c.civ_killed}, {"pnb", c.pnb}};
    for (const auto& f : counters)
        if (f.value < 0) return (fault() << f.name << " is negative: " << f.value).str();

    const struct {
        const char* name;
        int32_t value;
    } armies[] = {{"infantry", c.infantry},
                  {"tank", c.tank},
                  {"marine", c.marine},
                  {"airforce", c.airforce},
                  {"missile", c.missile},
                  {"dca", c.dca},
                  {"nuke", c.nuke},
                  {"ennemy_infantry", c.ennemy_infantry},
                  {"ennemy_tank", c.ennemy_tank},
                  {"ennemy_marine", c.ennemy_marine},
                  {"ennemy_airforce", c.ennemy_airforce},
                  {"ennemy_missile", c.ennemy_missile},
                  {"ennemy_nuke", c.ennemy_nuke},
                  {"power", c.power}};
    for (const auto& f : armies)
        if (f.value < 0) return (fault() << f.name << " is negative: " << f.value).str();

    const struct {
        const char* name;
        double value, low, high;
    } reals[] = {{"industry", c.industry, 25, 100},
                 {"agriculture", c.agriculture, 25, 100},
                 {"moral", c.moral, 25, 100},
                 {"tech_level", c.tech_level, 5, 100},
                 {"tax", c.tax, 1, 100},
                 {"birth_rate", c.birth_rate, 1, HUGE_VAL},
                 {"resistance", c.resistance, 0, 100}};
    for (const auto& f : reals)
        if (!in(f.value, f.low, f.high))
            return (fault() << f.name << " " << f.value << " is outside " << f.low << ".."
                            << f.high)
                .str();

    // The computer player's search reads the day's mirror of the infantry:
    // every write during the day must have reached it.
    if (today.owner_index.refreshed_for(today) &&
        today.owner_index.infantry()[size_t(index)] != c.infantry)
        return (fault() << "infantry " << c.infantry << " but its mirror holds "
                        << today.owner_index.infantry()[size_t(index)])
            .str();
    if (c.money == 0) return (fault() << "money is 0, which the treasury never stores").str();
    if (c.population >= kWrappedPopulation)
        return (fault() << "population " << c.population << " has wrapped below zero").str();
    if (c.war != 0 && c.war != 1) return (fault() << "war is " << c.war).str();
    if (c.occupied != 0 && c.occupied != 1) return (fault() << "occupied is " << c.occupied).str();
    if (c.battle_turn > 12) return (fault() << "battle_turn is " << int(c.battle_turn)).str();
    if (c.last_month > 12) return (fault() << "last_month is " << int(c.last_month)).str();
    for (const uint8_t v : {c.temperature, c.climate_temperature, c.rainfall, c.climate_rainfall})
        if (v < 1 || v > 5) return (fault() << "a weather figure is " << int(v)).str();

    const auto in_table = [&](const Country* other) {
        return !other || std::binary_search(table.begin(), table.end(), other);
    };
    for (size_t k = 0; k < Country::slot_count; ++k) {
        if (c.moving[k] > 1)
            return (fault() << "moving[" << k << "] is " << int(c.moving[k])).str();
        if (c.move_days[k] < 0)
            return (fault() << "move_days[" << k << "] is " << c.move_days[k]).str();
        for (const int32_t sent : c.sent[k])
            if (sent < 0) return (fault() << "slot " << k << " sends " << sent << " troops").str();
        if (!in_table(c.target[k]))
            return (fault() << "target[" << k << "] is not a country of the table").str();
        if (!in_table(c.attacker[k]))
            return (fault() << "attacker[" << k << "] is not a country of the table").str();
    }
    for (size_t k = 0; k < c.fighting.size(); ++k)
        if (c.fighting[k] > 1)
            return (fault() << "fighting[" << k << "] is " << int(c.fighting[k])).str();
    return {};
}

void SoakChecker::entry_written(std::string_view) {
    written_since_drain_ += 1;
    entries_ += 1;
}

std::string SoakChecker::check_drained(const std::string& drained) {
    int64_t reports = 0;
    if (!drained.empty()) {
        reports = 1;
        for (size_t at = drained.find(kSeparator); at != std::string::npos;
             at = drained.find(kSeparator, at + kSeparator.size()))
            reports += 1;
    }
    const int64_t written = written_since_drain_;
    written_since_drain_ = 0;
    if (reports == written) return {};
    return "the history mailbox holds " + std::to_string(reports) + " reports, but " +
           std::to_string(written) + " were written since it was last read";
}

}  // namespace kestrova
