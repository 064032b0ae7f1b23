#include "app/world_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "world/world.h"

namespace kestrova {

namespace {

// Shortest text that reads back to the same value; the same on every run.
template <class F>
std::string number(F value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// A value already written as JSON.
struct Raw {
    std::string json;
};

// Writes "key": value pairs separated by commas.
class Object {
public:
    Object(std::ostream& out, const char* indent) : out_(out), indent_(indent) { out_ << "{"; }
    ~Object() { out_ << "\n" << indent_ << "}"; }

    template <class V>
    void field(std::string_view key, const V& value) {
        out_ << (first_ ? "\n" : ",\n") << indent_ << "  " << quoted(key) << ": " << text(value);
        first_ = false;
    }

private:
    static std::string text(const std::string& v) { return quoted(v); }
    static std::string text(const Raw& v) { return v.json; }
    static std::string text(double v) { return number(v); }
    static std::string text(float v) { return number(v); }
    template <class I>
    static std::string text(I v) requires std::is_integral_v<I> {
        return std::to_string(+v);
    }

    std::ostream& out_;
    const char* indent_;
    bool first_ = true;
};

template <class Array>
std::string list(const Array& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_floating_point_v<typename Array::value_type>)
            out += number(values[i]);
        else
            out += std::to_string(+values[i]);
    }
    return out + "]";
}

std::string country_refs(const std::array<Country*, Country::slot_count>& refs) {
    std::string out = "[";
    for (size_t i = 0; i < refs.size(); ++i) {
        if (i) out += ", ";
        out += refs[i] ? std::to_string(refs[i]->id) : "null";
    }
    return out + "]";
}

void write_country(std::ostream& out, const Country& c) {
    Object o(out, "    ");
    o.field("index", c.id);
    o.field("name", c.name);
    o.field("group", c.group);
    o.field("origin_group", c.origin_group);
    o.field("attacker_group", c.attacker_group);
    o.field("population", c.population);
    o.field("money", c.money);
    o.field("moral", c.moral);
    o.field("birth_rate", c.birth_rate);
    o.field("tech_level", c.tech_level);
    o.field("ennemy_tech_level", c.ennemy_tech_level);
    o.field("agriculture", c.agriculture);
    o.field("industry", c.industry);
    o.field("tax", c.tax);
    o.field("pnb", c.pnb);
    o.field("infantry", c.infantry);
    o.field("tank", c.tank);
    o.field("marine", c.marine);
    o.field("airforce", c.airforce);
    o.field("missile", c.missile);
    o.field("dca", c.dca);
    o.field("nuke", c.nuke);
    o.field("ennemy_infantry", c.ennemy_infantry);
    o.field("ennemy_tank", c.ennemy_tank);
    o.field("ennemy_marine", c.ennemy_marine);
    o.field("ennemy_airforce", c.ennemy_airforce);
    o.field("ennemy_missile", c.ennemy_missile);
    o.field("ennemy_nuke", c.ennemy_nuke);
    o.field("default_infantry", c.default_infantry);
    o.field("default_tank", c.default_tank);
    o.field("default_marine", c.default_marine);
    o.field("default_airforce", c.default_airforce);
    o.field("default_missile", c.default_missile);
    o.field("default_dca", c.default_dca);
    o.field("default_nuke", c.default_nuke);
    o.field("war", c.war);
    o.field("occupied", c.occupied);
    o.field("resistance", c.resistance);
    o.field("resistance_days", c.resistance_days);
    o.field("victory", c.victory);
    o.field("defeat", c.defeat);
    o.field("civ_killed", c.civ_killed);
    o.field("unrest_delay", c.unrest_delay);
    o.field("power", c.power);
    o.field("temperature", c.temperature);
    o.field("climate_temperature", c.climate_temperature);
    o.field("rainfall", c.rainfall);
    o.field("climate_rainfall", c.climate_rainfall);
    o.field("access_sea", c.access_sea);
    o.field("access_nukes", c.access_nukes);
    o.field("last_month", c.last_month);
    o.field("center_x", c.center_x);
    o.field("center_y", c.center_y);
    const std::array<float, 4> zone = {c.zone.left, c.zone.top, c.zone.right, c.zone.bottom};
    o.field("zone", Raw{list(zone)});
    o.field("target", Raw{country_refs(c.target)});
    o.field("moving", Raw{list(c.moving)});
    o.field("move_days", Raw{list(c.move_days)});
    std::string sent = "[";
    for (size_t k = 0; k < c.sent.size(); ++k) sent += (k ? ", " : "") + list(c.sent[k]);
    o.field("sent", Raw{(sent + "]")});
    o.field("attacker", Raw{country_refs(c.attacker)});
    o.field("fighting", Raw{list(c.fighting)});
    o.field("battle_turn", c.battle_turn);
}

template <class Range, class Write>
void write_list(std::ostream& out, const char* key, int first, int last, const Range& table,
                Write write, bool more) {
    out << "  " << quoted(key) << ": [";
    bool any = false;
    for (int i = first; i <= last; ++i) {
        if (!table[size_t(i)]) continue;
        out << (any ? ",\n    " : "\n    ");
        write(*table[size_t(i)]);
        any = true;
    }
    out << (any ? "\n  ]" : "]") << (more ? ",\n" : "\n");
}

}  // namespace

void write_world_json(std::ostream& out, const World& world) {
    const day& today = world.today;
    out << "{\n  \"date\": {\"year\": " << today.year << ", \"month\": " << today.month
        << ", \"day\": " << today.day_of_month << "},\n";
    write_list(
        out, "countries", today.first_country, today.last_country, world.countries,
        [&](const Country& c) { write_country(out, c); }, true);
    write_list(
        out, "groups", today.first_group, today.last_group, world.groups,
        [&](const Group& g) {
            Object o(out, "    ");
            o.field("id", g.id);
            o.field("name", g.name);
            o.field("politic", g.politic);
            o.field("player", g.player);
            o.field("alive", g.alive);
            o.field("power_total", g.power_total);
            o.field("power_share", g.power_share);
        },
        true);
    write_list(
        out, "politics", today.first_politic, today.last_politic, world.politics,
        [&](const Politic& p) {
            Object o(out, "    ");
            o.field("id", p.id);
            o.field("name", p.name);
            o.field("alive", p.alive);
            o.field("repression", p.repression);
            o.field("propaganda", p.propaganda);
        },
        false);
    out << "}\n";
}

}  // namespace kestrova
