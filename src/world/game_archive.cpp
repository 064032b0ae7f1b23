#include "world/game_archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "world/message_codec.h"
#include "world/world.h"

namespace kestrova {

namespace {

constexpr uint32_t picture_code = four_cc("bits");
constexpr uint32_t politic_code = four_cc("Polc");
constexpr uint32_t group_code = four_cc("Grup");
constexpr uint32_t country_code = four_cc("Ctry");

// The blank picture: 321 x 201 pixels of colour index 0, rows padded to four
// bytes as in an 8-bit colour-mapped bitmap.
constexpr Rect picture_frame{0, 0, 320, 200};
constexpr int32_t picture_bytes_per_row = 324;

constexpr int64_t i32max = std::numeric_limits<int32_t>::max();
constexpr int64_t i32min = std::numeric_limits<int32_t>::min();
constexpr int64_t i16max = std::numeric_limits<int16_t>::max();
constexpr double huge = std::numeric_limits<double>::max();
// The longest day the speed window sets; a countdown never starts higher.
constexpr int64_t max_pulses_per_day = 10;

constexpr std::array<const char*, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

int32_t month_length_of(int32_t month) {
    if (month == 2) return 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

std::string indexed(const char* kind, int i) {
    return std::string(kind) + "." + std::to_string(i);
}

template <size_t N>
std::array<int16_t, N> link_indices(const std::array<Country*, N>& links) {
    std::array<int16_t, N> out{};
    for (size_t k = 0; k < N; ++k) out[k] = links[k] ? int16_t(links[k]->id) : int16_t(-1);
    return out;
}

Message picture_archive() {
    Message picture(picture_code);
    picture.add_string("class", "Picture");
    picture.add_rect("frame", picture_frame);
    picture.add_string("colour_space", "indexed8");
    picture.add_int32("bytes_per_row", picture_bytes_per_row);
    picture.add_int8("fill", 0);
    return picture;
}

Message archive_politic(const Politic& p) {
    Message m(politic_code);
    m.add_string("name", p.name);
    m.add_int32("id", p.id);
    m.add_bytes("relations", pack(p.relations));
    m.add_int32("alive", p.alive);
    m.add_float("repression", p.repression);
    m.add_float("propaganda", p.propaganda);
    return m;
}

Message archive_group(const Group& g) {
    Message m(group_code);
    m.add_string("name", g.name);
    m.add_int32("id", g.id);
    m.add_int32("politic", g.politic);
    m.add_bytes("colour", {g.colour.red, g.colour.green, g.colour.blue, g.colour.alpha});
    m.add_string("flag_file", g.flag_file);
    m.add_uint64("power_total", g.power_total);
    m.add_float("power_share", g.power_share);
    m.add_int32("alive", g.alive);
    m.add_int32("player", g.player);
    return m;
}

// Reads the fields of one message, each with its type and bounds. The first
// fault is kept, with where it lies; later reads then do nothing.
class Fields {
public:
    Fields(const Message& message, std::string where, std::string& error)
        : message_(message), where_(std::move(where)), error_(error) {}

    bool ok() const { return error_.empty(); }

    bool fail(const std::string& what) {
        if (ok()) error_ = where_ + ": " + what;
        return false;
    }

    template <class T>
    const T* get(const std::string& name, const char* type) {
        if (!ok()) return nullptr;
        const auto it = message_.fields.find(name);
        if (it == message_.fields.end()) {
            fail(name + " is missing");
            return nullptr;
        }
        const T* v = std::get_if<T>(&it->second);
        if (!v) {
            fail(name + " is not of type " + type);
            return nullptr;
        }
        used_.push_back(&it->first);
        return v;
    }

    template <class T>
    bool integer(const std::string& name, T& out, int64_t low, int64_t high) {
        const int32_t* v = get<int32_t>(name, "int32");
        if (!v) return false;
        if (*v < low || *v > high)
            return fail(name + " " + std::to_string(*v) + " is outside " + std::to_string(low) +
                        ".." + std::to_string(high));
        out = T(*v);
        return true;
    }

    template <class T>
    bool real(const std::string& name, T& out, double low, double high) {
        const T* v = get<T>(name, sizeof(T) == 4 ? "float" : "double");
        if (!v) return false;
        if (!std::isfinite(*v) || *v < low || *v > high)
            return fail(name + " " + std::to_string(double(*v)) + " is not a number within " +
                        std::to_string(low) + ".." + std::to_string(high));
        out = *v;
        return true;
    }

    // Texts held in fixed-size fields may not hold a NUL; the log may.
    bool text(const std::string& name, std::string& out, size_t max_bytes,
              bool nul_allowed = false) {
        const std::string* v = get<std::string>(name, "string");
        if (!v) return false;
        if (v->size() > max_bytes)
            return fail(name + " is " + std::to_string(v->size()) + " bytes long, more than " +
                        std::to_string(max_bytes));
        if (!nul_allowed && v->find('\0') != std::string::npos)
            return fail(name + " holds a NUL character");
        out = *v;
        return true;
    }

    template <class T, size_t N, class Valid>
    bool array(const std::string& name, std::array<T, N>& out, Valid valid) {
        const Message::Bytes* v = get<Message::Bytes>(name, "bytes");
        if (!v) return false;
        std::array<T, N> values{};
        if (!unpack(*v, values))
            return fail(name + " holds " + std::to_string(v->size()) + " bytes, not " +
                        std::to_string(N * sizeof(T)));
        for (size_t k = 0; k < N; ++k)
            if (!valid(values[k]))
                return fail(name + "[" + std::to_string(k) + "] " + std::to_string(+values[k]) +
                            " is out of range");
        out = values;
        return true;
    }

    // A bytes field holding a flattened message.
    std::optional<Message> sub_message(const std::string& name, uint32_t code) {
        const Message::Bytes* v = get<Message::Bytes>(name, "bytes");
        if (!v) return std::nullopt;
        std::string why;
        auto m = unflatten(*v, why);
        if (!m) {
            fail(name + ": " + why);
            return std::nullopt;
        }
        if (m->what != code) {
            fail(name + " is a " + code_text(m->what) + " message, not " + code_text(code));
            return std::nullopt;
        }
        return m;
    }

    bool has(const std::string& name) const { return message_.fields.count(name) != 0; }

    // After every read: nothing may be left that was not asked for.
    bool complete() {
        if (!ok()) return false;
        std::sort(used_.begin(), used_.end());
        used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
        if (used_.size() == message_.fields.size()) return true;
        for (const auto& [name, field] : message_.fields)
            if (!std::binary_search(used_.begin(), used_.end(), &name))
                return fail("unexpected field " + name);
        return true;
    }

private:
    const Message& message_;
    std::string where_;
    std::string& error_;
    // The names asked for, as the message's own keys.
    std::vector<const std::string*> used_;
};

// A saved flag is a file of the data folder, nothing more.
// A flag is a file of the data folder named alone, or one the editor took
// from elsewhere by its absolute path; a relative path could lead out of the
// data folder, and a control character has no place in a file name.
bool acceptable_flag_file(const std::string& name) {
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20) return false;
    if (!name.empty() && name.front() == '/') return true;
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

struct StagedDay {
    int32_t day_count = 0, month_length = 0, day_of_month = 0, years = 0, month = 0, start_year = 0,
            year = 0, pulses_per_day = 0, pulse_countdown = 0;
    int16_t extra_days_per_step = 0;
    uint8_t log_resistance = 0, selected_country = 0, selected_group = 0, selected_politic = 0,
            level = 0, paused = 0, playing = 0, editing = 0;
    uint8_t first_country = 0, last_country = 0, first_group = 0, last_group = 0, first_politic = 0,
            last_politic = 0;
    std::string history;
};

struct Staging {
    StagedDay today;
    GameRng::State rng;
    std::string log;
    std::array<std::unique_ptr<Politic>, 256> politics;
    std::array<std::unique_ptr<Group>, 256> groups;
    std::array<std::unique_ptr<Country>, 256> countries;
    std::array<std::array<int16_t, Country::slot_count>, 256> targets{}, attackers{};
};

namespace {

bool read_day(Fields& f, StagedDay& d) {
    f.integer("day.day_count", d.day_count, 1, max_loaded_day_count);
    f.integer("day.month", d.month, 1, 12);
    if (!f.ok()) return false;
    f.integer("day.month_length", d.month_length, month_length_of(d.month),
              month_length_of(d.month));
    f.integer("day.day_of_month", d.day_of_month, 1, d.month_length);
    f.integer("day.years", d.years, 0, max_loaded_year);
    f.integer("day.start_year", d.start_year, i32min, max_loaded_year);
    f.integer("day.year", d.year, i32min, max_loaded_year);
    if (f.ok() && int64_t(d.year) != int64_t(d.start_year) + d.years)
        return f.fail("day.year " + std::to_string(d.year) + " is not day.start_year + day.years");
    f.integer("day.pulses_per_day", d.pulses_per_day, 1, max_pulses_per_day);
    // -1 while a clock step is under way: a game saved then goes on as that
    // step leaves it, or the countdown would never reach 0 again. Above the
    // day's length when the player shortened the day meanwhile.
    f.integer("day.pulse_countdown", d.pulse_countdown, -1, max_pulses_per_day);
    if (f.ok() && d.pulse_countdown < 0) d.pulse_countdown = d.pulses_per_day;
    f.integer("day.extra_days_per_step", d.extra_days_per_step, 0, i16max);
    f.integer("day.log_resistance", d.log_resistance, 0, 1);
    f.integer("day.level", d.level, 0, 2);
    f.integer("day.paused", d.paused, 0, 1);
    f.integer("day.playing", d.playing, 0, 1);
    f.integer("day.editing", d.editing, 0, 1);
    f.integer("day.selected_country", d.selected_country, 0, 255);
    f.integer("day.selected_group", d.selected_group, 0, 255);
    f.integer("day.selected_politic", d.selected_politic, 0, 255);
    f.integer("day.first_country", d.first_country, 0, 255);
    f.integer("day.last_country", d.last_country, d.first_country, 255);
    f.integer("day.first_group", d.first_group, 0, 255);
    f.integer("day.last_group", d.last_group, d.first_group, 255);
    f.integer("day.first_politic", d.first_politic, 0, 255);
    f.integer("day.last_politic", d.last_politic, d.first_politic, 255);
    f.text("day.history", d.history, day::history_capacity);
    return f.ok();
}

bool read_picture(Fields& f) {
    const auto picture = f.sub_message("picture", picture_code);
    if (!picture) return false;
    std::string error;
    Fields p(*picture, "picture", error);
    std::string cls, space;
    int32_t row = 0, fill = 0;
    p.text("class", cls, 64);
    const Rect* frame = p.get<Rect>("frame", "rect");
    p.text("colour_space", space, 64);
    p.integer("bytes_per_row", row, picture_bytes_per_row, picture_bytes_per_row);
    if (const int8_t* v = p.get<int8_t>("fill", "int8")) fill = *v;
    if (p.ok() &&
        (cls != "Picture" || !(*frame == picture_frame) || space != "indexed8" || fill != 0))
        p.fail("not the blank 321 x 201 picture in 8-bit colour-mapped pixels");
    if (!p.complete()) return f.fail(error);
    return true;
}

bool read_politic(Fields& top, int i, Staging& s) {
    const auto m = top.sub_message(indexed("politic", i), politic_code);
    if (!m) return false;
    std::string error;
    Fields f(*m, "politic " + std::to_string(i), error);
    std::string name;
    uint8_t id = 0, alive = 0;
    std::array<uint8_t, 255> relations{};
    float repression = 0, propaganda = 0;
    f.text("name", name, Politic::max_name);
    f.integer("id", id, i, i);
    f.array("relations", relations, [](uint8_t r) { return r <= neutral_relation; });
    f.integer("alive", alive, 0, 1);
    f.real("repression", repression, 0, 100);
    f.real("propaganda", propaganda, 0, 100);
    if (!f.complete()) return top.fail(error);
    auto p = std::make_unique<Politic>(name, id);
    p->relations = relations;
    p->alive = alive;
    p->repression = repression;
    p->propaganda = propaganda;
    s.politics[size_t(i)] = std::move(p);
    return true;
}

bool read_group(Fields& top, int i, World& world, Staging& s) {
    const auto m = top.sub_message(indexed("group", i), group_code);
    if (!m) return false;
    std::string error;
    Fields f(*m, "group " + std::to_string(i), error);
    std::string name, flag_file;
    uint8_t id = 0, politic = 0, alive = 0, player = 0;
    std::array<uint8_t, 4> colour{};
    const uint64_t* power_total = nullptr;
    float power_share = 0;
    f.text("name", name, Group::max_name);
    f.integer("id", id, i, i);
    f.integer("politic", politic, 0, 255);
    if (f.ok() && !s.politics[politic])
        f.fail("politic " + std::to_string(politic) + " is not one of the game's politics");
    f.array("colour", colour, [](uint8_t) { return true; });
    f.text("flag_file", flag_file, Group::max_name);
    if (f.ok() && !acceptable_flag_file(flag_file))
        f.fail("flag_file \"" + flag_file + "\" is neither a file name nor an absolute path");
    power_total = f.get<uint64_t>("power_total", "uint64");
    f.real("power_share", power_share, 0, 100);
    f.integer("alive", alive, 0, 1);
    f.integer("player", player, 0, 8);
    if (!f.complete()) return top.fail(error);
    auto g = std::make_unique<Group>(player, name, id,
                                     Colour{colour[0], colour[1], colour[2], colour[3]}, politic,
                                     flag_file, world.today);
    g->power_total = *power_total;
    g->power_share = power_share;
    g->alive = alive;
    s.groups[size_t(i)] = std::move(g);
    return true;
}

// Checks the archive field by field, as the archive constructor reads it.
bool check_country(const Message& m, int i, const Staging& s, std::string& error) {
    std::string where = "country " + std::to_string(i);
    if (const auto n = m.find<std::string>("name"); n && n->size() <= Country::max_name)
        where += " (" + *n + ")";
    Fields f(m, where, error);
    std::string cls, name;
    f.text("class", cls, 64);
    if (f.ok() && cls != Country::archive_class)
        return f.fail("its class is \"" + cls + "\", not \"Country\"");
    f.text("name", name, Country::max_name);

    uint8_t u8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    double real = 0;
    float f32 = 0;
    f.integer("id", u8, i, i);
    for (const char* g : {"group", "origin_group", "attacker_group"}) {
        if (f.integer(g, u8, 0, 255) && !s.groups[u8])
            f.fail(std::string(g) + " " + std::to_string(u8) + " is not one of the game's groups");
    }
    if (const Rect* zone = f.get<Rect>("zone", "rect"))
        if (!std::isfinite(zone->left) || !std::isfinite(zone->top) ||
            !std::isfinite(zone->right) || !std::isfinite(zone->bottom))
            f.fail("zone is not finite");
    f.real("center_x", f32, -huge, huge);
    f.real("center_y", f32, -huge, huge);
    f.integer("occupied", i32, 0, 1);
    f.integer("war", i16, 0, 1);
    for (const char* n : {"default_infantry",
                          "default_tank",
                          "default_marine",
                          "default_airforce",
                          "default_missile",
                          "default_dca",
                          "default_nuke",
                          "power",
                          "infantry",
                          "tank",
                          "marine",
                          "airforce",
                          "missile",
                          "dca",
                          "nuke",
                          "ennemy_infantry",
                          "ennemy_tank",
                          "ennemy_marine",
                          "ennemy_airforce",
                          "ennemy_missile",
                          "ennemy_nuke",
                          "unrest_delay"})
        f.integer(n, i32, 0, i32max);
    for (const char* n : {"defeat", "victory", "civ_killed", "pnb"}) f.integer(n, i16, 0, i16max);
    f.integer("last_month", u8, 0, 12);
    f.integer("access_sea", u8, 0, 1);
    f.integer("access_nukes", u8, 0, 1);
    for (const char* n : {"temperature", "climate_temperature", "rainfall", "climate_rainfall"})
        f.integer(n, u8, 1, 5);
    if (f.integer("money", i32, i32min, i32max) && i32 == 0)
        f.fail("money is 0, which the treasury never holds");
    f.get<uint64_t>("population", "uint64");
    f.real("moral", real, 25, 100);
    f.real("birth_rate", real, 1, huge);
    f.real("tech_level", real, 5, 100);
    f.real("ennemy_tech_level", real, 0, 100);
    f.real("tax", real, 1, 100);
    f.real("agriculture", real, 25, 100);
    f.real("industry", real, 25, 100);
    f.real("resistance", real, 0, 100);
    f.real("resistance_days", real, 0, huge);
    f.integer("battle_turn", u8, 0, 12);

    std::array<int16_t, Country::slot_count> days{};
    std::array<uint8_t, Country::slot_count> flags4{};
    std::array<uint8_t, 12> flags12{};
    std::array<int32_t, 4 * 6> sent{};
    f.array("move_days", days, [](int16_t v) { return v >= 0; });
    f.array("moving", flags4, [](uint8_t v) { return v <= 1; });
    f.array("fighting", flags12, [](uint8_t v) { return v <= 1; });
    f.array("sent", sent, [](int32_t v) { return v >= 0; });
    std::array<int16_t, Country::slot_count> links{};
    for (const char* n : {"target", "attacker"})
        f.array(n, links, [](int16_t v) { return v >= -1 && v <= 255; });
    return f.complete();
}

bool stage(const Message& game, World& world, Staging& s, std::string& error) {
    if (game.what != game_archive_code) {
        error = "not a saved game: a " + code_text(game.what) + " message";
        return false;
    }
    Fields top(game, "saved game", error);
    if (!read_picture(top)) return false;
    if (!read_day(top, s.today)) return false;
    const StagedDay& d = s.today;

    const Message::Bytes* table = top.get<Message::Bytes>("rng.table", "bytes");
    top.integer("rng.front", s.rng.front, 0, 30);
    top.integer("rng.rear", s.rng.rear, 0, 30);
    if (!top.ok()) return false;
    if (!unpack(*table, s.rng.table))
        return top.fail("rng.table holds " + std::to_string(table->size()) + " bytes, not 124");
    if (GameRng probe; !probe.set_state(s.rng))
        return top.fail("rng.front and rng.rear are not a state of the game's random numbers");

    if (!top.text("log", s.log, max_log_bytes, true)) return false;

    for (int i = d.first_politic; i <= d.last_politic; ++i)
        if (top.has(indexed("politic", i)) && !read_politic(top, i, s)) return false;
    for (int i = d.first_group; i <= d.last_group; ++i)
        if (top.has(indexed("group", i)) && !read_group(top, i, world, s)) return false;

    std::array<std::optional<Message>, 256> archives;
    for (int i = d.first_country; i <= d.last_country; ++i) {
        if (!top.has(indexed("country", i))) continue;
        archives[size_t(i)] = top.sub_message(indexed("country", i), country_code);
        if (!archives[size_t(i)]) return false;
    }
    if (!top.complete()) return false;

    for (int i = d.first_country; i <= d.last_country; ++i) {
        const auto& archive = archives[size_t(i)];
        if (!archive) continue;
        if (!check_country(*archive, i, s, error)) return false;
        s.countries[size_t(i)] = Country::Instantiate(
            *archive, world.today, world.groups, world.countries, world.politics, world.weapons);
        Country& c = *s.countries[size_t(i)];
        // The map's bounds are the raster's, never the file's.
        if (const Country* now = world.countries[size_t(i)].get()) {
            c.zone = now->zone;
            c.center_x = now->center_x;
            c.center_y = now->center_y;
        } else {
            c.zone =
                Rect{float(world.today.map_width - 1), float(world.today.map_height - 1), 0, 0};
            c.center_x = c.center_y = 100.0f;
        }
    }
    // Links may point forward: check them once every country is known.
    for (int i = d.first_country; i <= d.last_country; ++i) {
        const auto& archive = archives[size_t(i)];
        if (!archive) continue;
        std::string where =
            "country " + std::to_string(i) + " (" + s.countries[size_t(i)]->name + ")";
        Fields f(*archive, where, error);
        const auto known = [&](int16_t k) { return k == -1 || (k >= 0 && s.countries[size_t(k)]); };
        f.array("target", s.targets[size_t(i)], known);
        f.array("attacker", s.attackers[size_t(i)], known);
        if (!f.ok()) return false;
    }

    if (!s.countries[d.selected_country])
        return top.fail("day.selected_country " + std::to_string(d.selected_country) +
                        " is not one of the game's countries");
    if (!s.groups[d.selected_group])
        return top.fail("day.selected_group " + std::to_string(d.selected_group) +
                        " is not one of the game's groups");
    if (!s.politics[d.selected_politic])
        return top.fail("day.selected_politic " + std::to_string(d.selected_politic) +
                        " is not one of the game's politics");
    return true;
}

// Cannot fail: everything was checked and built while staging.
void commit(Staging& s, World& world, std::string& log_text) {
    for (size_t i = 0; i < 256; ++i) world.politics[i] = std::move(s.politics[i]);
    for (size_t i = 0; i < 256; ++i) world.groups[i] = std::move(s.groups[i]);
    for (size_t i = 0; i < 256; ++i) {
        if (s.countries[i])
            world.replace_country(*s.countries[i]);
        else
            world.countries[i].reset();
    }
    for (size_t i = 0; i < 256; ++i) {
        Country* c = world.countries[i].get();
        if (!c) continue;
        for (size_t k = 0; k < Country::slot_count; ++k) {
            const int16_t t = s.targets[i][k], a = s.attackers[i][k];
            c->target[k] = t < 0 ? nullptr : world.countries[size_t(t)].get();
            c->attacker[k] = a < 0 ? nullptr : world.countries[size_t(a)].get();
        }
    }

    const StagedDay& d = s.today;
    day& today = world.today;
    today.day_count = d.day_count;
    today.month_length = d.month_length;
    today.day_of_month = d.day_of_month;
    today.years = d.years;
    today.month = d.month;
    today.start_year = d.start_year;
    today.year = d.year;
    today.month_name = month_names[size_t(d.month - 1)];
    today.pulses_per_day = d.pulses_per_day;
    today.pulse_countdown = d.pulse_countdown;
    today.extra_days_per_step = d.extra_days_per_step;
    today.log_resistance = d.log_resistance;
    today.selected_country = d.selected_country;
    today.selected_group = d.selected_group;
    today.selected_politic = d.selected_politic;
    today.level = d.level;
    today.paused = d.paused;
    today.playing = d.playing;
    today.editing = d.editing;
    today.first_country = d.first_country;
    today.last_country = d.last_country;
    today.first_group = d.first_group;
    today.last_group = d.last_group;
    today.first_politic = d.first_politic;
    today.last_politic = d.last_politic;
    today.history = std::move(s.today.history);
    today.ownership_epoch += 1;

    world.rng.set_state(s.rng);
    log_text = std::move(s.log);
}

}  // namespace

Message archive_country(const Country& c) {
    Message m(country_code);
    m.add_string("class", std::string(Country::archive_class));
    m.add_string("name", c.name);
    m.add_int32("id", c.id);
    m.add_int32("group", c.group);
    m.add_int32("origin_group", c.origin_group);
    m.add_int32("attacker_group", c.attacker_group);
    m.add_rect("zone", c.zone);
    m.add_float("center_x", c.center_x);
    m.add_float("center_y", c.center_y);
    m.add_int32("occupied", c.occupied);
    m.add_int32("war", c.war);
    m.add_int32("default_infantry", c.default_infantry);
    m.add_int32("default_tank", c.default_tank);
    m.add_int32("default_marine", c.default_marine);
    m.add_int32("default_airforce", c.default_airforce);
    m.add_int32("default_missile", c.default_missile);
    m.add_int32("default_dca", c.default_dca);
    m.add_int32("default_nuke", c.default_nuke);
    m.add_bytes("move_days", pack(c.move_days));
    m.add_bytes("moving", pack(c.moving));
    m.add_int32("last_month", c.last_month);
    m.add_int32("access_sea", c.access_sea);
    m.add_int32("access_nukes", c.access_nukes);
    m.add_int32("temperature", c.temperature);
    m.add_int32("climate_temperature", c.climate_temperature);
    m.add_int32("rainfall", c.rainfall);
    m.add_int32("climate_rainfall", c.climate_rainfall);
    m.add_int32("money", c.money);
    m.add_int32("power", c.power);
    m.add_bytes("target", pack(link_indices(c.target)));
    m.add_uint64("population", c.population);
    m.add_int32("defeat", c.defeat);
    m.add_int32("victory", c.victory);
    m.add_int32("civ_killed", c.civ_killed);
    m.add_int32("pnb", c.pnb);
    m.add_double("moral", c.moral);
    m.add_double("birth_rate", c.birth_rate);
    m.add_double("tech_level", c.tech_level);
    m.add_double("ennemy_tech_level", c.ennemy_tech_level);
    m.add_double("tax", c.tax);
    m.add_double("agriculture", c.agriculture);
    m.add_double("industry", c.industry);
    m.add_double("resistance", c.resistance);
    m.add_double("resistance_days", c.resistance_days);
    m.add_int32("marine", c.marine);
    m.add_int32("airforce", c.airforce);
    m.add_int32("missile", c.missile);
    m.add_int32("dca", c.dca);
    m.add_int32("tank", c.tank);
    m.add_int32("nuke", c.nuke);
    std::array<int32_t, 4 * 6> sent{};
    for (size_t k = 0; k < c.sent.size(); ++k)
        for (size_t j = 0; j < 6; ++j) sent[6 * k + j] = c.sent[k][j];
    m.add_bytes("sent", pack(sent));
    m.add_int32("infantry", c.infantry);
    m.add_int32("ennemy_infantry", c.ennemy_infantry);
    m.add_int32("ennemy_marine", c.ennemy_marine);
    m.add_int32("ennemy_airforce", c.ennemy_airforce);
    m.add_int32("ennemy_missile", c.ennemy_missile);
    m.add_int32("ennemy_tank", c.ennemy_tank);
    m.add_int32("ennemy_nuke", c.ennemy_nuke);
    m.add_bytes("fighting", pack(c.fighting));
    m.add_int32("battle_turn", c.battle_turn);
    m.add_int32("unrest_delay", c.unrest_delay);
    m.add_bytes("attacker", pack(link_indices(c.attacker)));
    return m;
}

std::optional<Message> archive_game(const World& world, const std::string& log_text) {
    if (log_text.size() > max_log_bytes) return std::nullopt;
    const day& d = world.today;
    Message game(game_archive_code);
    const auto put = [&](const std::string& name, const Message& m) {
        auto bytes = flatten(m);
        if (!bytes) return false;
        game.add_bytes(name, std::move(*bytes));
        return true;
    };
    if (!put("picture", picture_archive())) return std::nullopt;

    game.add_int32("day.day_count", d.day_count);
    game.add_int32("day.month_length", d.month_length);
    game.add_int32("day.day_of_month", d.day_of_month);
    game.add_int32("day.years", d.years);
    game.add_int32("day.month", d.month);
    game.add_int32("day.start_year", d.start_year);
    game.add_int32("day.year", d.year);
    game.add_int32("day.pulses_per_day", d.pulses_per_day);
    game.add_int32("day.pulse_countdown", d.pulse_countdown);
    game.add_int32("day.extra_days_per_step", d.extra_days_per_step);
    game.add_int32("day.log_resistance", d.log_resistance);
    game.add_int32("day.selected_country", d.selected_country);
    game.add_int32("day.selected_group", d.selected_group);
    game.add_int32("day.selected_politic", d.selected_politic);
    game.add_int32("day.level", d.level);
    game.add_int32("day.paused", d.paused);
    game.add_int32("day.playing", d.playing);
    game.add_int32("day.editing", d.editing);
    game.add_int32("day.first_country", d.first_country);
    game.add_int32("day.last_country", d.last_country);
    game.add_int32("day.first_group", d.first_group);
    game.add_int32("day.last_group", d.last_group);
    game.add_int32("day.first_politic", d.first_politic);
    game.add_int32("day.last_politic", d.last_politic);
    game.add_string("day.history", d.history);

    const GameRng::State rng = world.rng.state();
    game.add_bytes("rng.table", pack(rng.table));
    game.add_int32("rng.front", rng.front);
    game.add_int32("rng.rear", rng.rear);
    game.add_string("log", log_text);

    for (int i = d.first_politic; i <= d.last_politic; ++i)
        if (const Politic* p = world.politics[size_t(i)].get())
            if (!put(indexed("politic", i), archive_politic(*p))) return std::nullopt;
    for (int i = d.first_group; i <= d.last_group; ++i)
        if (const Group* g = world.groups[size_t(i)].get())
            if (!put(indexed("group", i), archive_group(*g))) return std::nullopt;
    for (int i = d.first_country; i <= d.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get())
            if (!put(indexed("country", i), archive_country(*c))) return std::nullopt;
    return game;
}

bool restore_game(const Message& game, World& world, std::string& log_text, std::string& error) {
    auto staging = std::make_unique<Staging>();
    std::string why;
    if (!stage(game, world, *staging, why)) {
        error = why.empty() ? "the saved game is not sound" : why;
        return false;
    }
    commit(*staging, world, log_text);
    return true;
}

std::optional<Message::Bytes> save_game_bytes(const World& world, const std::string& log_text,
                                              std::string& error) {
    if (log_text.size() > max_log_bytes) {
        error = "the history log is too long to save (" + std::to_string(log_text.size()) +
                " bytes; at most " + std::to_string(max_log_bytes) + ")";
        return std::nullopt;
    }
    const auto game = archive_game(world, log_text);
    auto bytes = game ? flatten(*game) : std::nullopt;
    if (!bytes || bytes->size() > max_save_file_bytes) {
        error = "the game is too large to save";
        return std::nullopt;
    }
    return bytes;
}

namespace {
// The bytes unflattened and staged; the reason, worded for the player, when
// they are not a sound game.
std::unique_ptr<Staging> stage_bytes(std::span<const uint8_t> bytes, World& world,
                                     std::string& error) {
    std::string why;
    const auto game = unflatten(bytes, why);
    if (!game) {
        error = "not a sound saved game: " + why;
        return nullptr;
    }
    auto staging = std::make_unique<Staging>();
    if (!stage(*game, world, *staging, why)) {
        error = "not a sound saved game: " + (why.empty() ? "the saved game is not sound" : why);
        return nullptr;
    }
    return staging;
}
}  // namespace

bool load_game_bytes(std::span<const uint8_t> bytes, World& world, std::string& log_text,
                     std::string& error) {
    auto staging = stage_bytes(bytes, world, error);
    if (!staging) return false;
    commit(*staging, world, log_text);
    return true;
}

bool save_game_file(const std::string& path, const World& world, const std::string& log_text,
                    std::string& error, const WriteFunction& write) {
    const auto bytes = save_game_bytes(world, log_text, error);
    return bytes && write_file_atomically(path, *bytes, error, write);
}

StagedGame::StagedGame() = default;
StagedGame::StagedGame(StagedGame&&) noexcept = default;
StagedGame& StagedGame::operator=(StagedGame&&) noexcept = default;
StagedGame::~StagedGame() = default;

std::optional<StagedGame> stage_game_file(const std::string& path, World& world,
                                          std::string& error) {
    std::vector<uint8_t> bytes;
    if (!read_file_capped(path, max_save_file_bytes, bytes, error)) return std::nullopt;
    std::string why;
    auto staging = stage_bytes(bytes, world, why);
    if (!staging) {
        error = "'" + path + "' is " + why;
        return std::nullopt;
    }
    StagedGame staged;
    staged.staging_ = std::move(staging);
    return staged;
}

void commit_staged_game(StagedGame&& staged, World& world, std::string& log_text) {
    if (!staged.staging_) return;
    commit(*staged.staging_, world, log_text);
    staged.staging_.reset();
}

bool load_game_file(const std::string& path, World& world, std::string& log_text,
                    std::string& error) {
    auto staged = stage_game_file(path, world, error);
    if (!staged) return false;
    commit_staged_game(std::move(*staged), world, log_text);
    return true;
}

}  // namespace kestrova
