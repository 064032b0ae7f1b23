#include "world/world_state.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "world/record_fields.h"
#include "world/world.h"

namespace kestrova {

namespace {

// Day fields the rules do not read (see world_state.h).
constexpr std::array<std::string_view, 1> undigested_day_fields{"day.pulse_countdown"};

bool digested(std::string_view day_field) {
    for (std::string_view name : undigested_day_fields)
        if (name == day_field) return false;
    return true;
}

// The value as the digest and the comparison see it: links by their
// countries' indices, the sent waves and colours as plain arrays.
template <class M>
decltype(auto) plain(const M& v) {
    if constexpr (std::is_same_v<M, record::Links> || std::is_same_v<M, record::Sent> ||
                  std::is_same_v<M, Colour>)
        return record::archived_array(v);
    else
        return (v);
}

// Walks the rules' state in a fixed order, telling the visitor of each
// record (begin) and each of its fields (value).
template <class Visitor>
void walk(const World& world, Visitor& visit) {
    visit.begin("day", true);
    record::each(record::day_fields, [&](const auto& f) {
        if (digested(f.name)) visit.value(f.name, plain(world.today.*f.member));
    });

    visit.begin("rng", true);
    const GameRng::State numbers = world.rng.state();
    visit.value("rng.table", numbers.table);
    visit.value("rng.front", numbers.front);
    visit.value("rng.rear", numbers.rear);

    // The in-use ranges, as the rules walk them and a save keeps them; the
    // placeholders outside them never change.
    auto table = [&](std::string_view kind, const auto& entries, int first, int last,
                     const auto& fields) {
        for (int i = first; i <= last; ++i) {
            const auto* entry = entries[size_t(i)].get();
            // The digest takes every day's state: it names no place.
            std::string place;
            if constexpr (Visitor::names_places) {
                place = std::string(kind) + " " + std::to_string(i);
                if (entry) place += " (" + entry->name + ")";
            }
            visit.begin(place, entry != nullptr);
            if (entry)
                record::each(fields,
                             [&](const auto& f) { visit.value(f.name, plain(entry->*f.member)); });
        }
    };
    const day& today = world.today;
    table("country", world.countries, today.first_country, today.last_country,
          record::country_fields);
    table("group", world.groups, today.first_group, today.last_group, record::group_fields);
    table("politic", world.politics, today.first_politic, today.last_politic,
          record::politic_fields);

    // The weapons have no field table of their own: the archive does not
    // keep them, a loaded game keeps the world's. All of them: no range
    // names the ones in use.
    for (size_t i = 0; i < world.weapons.size(); ++i) {
        const Weapon* w = world.weapons[i].get();
        std::string place;
        if constexpr (Visitor::names_places) {
            place = "weapon " + std::to_string(i);
            if (w) place += " (" + w->name + ")";
        }
        visit.begin(place, w != nullptr);
        if (!w) continue;
        visit.value("name", w->name);
        visit.value("id", w->id);
        visit.value("price", w->price);
        visit.value("crew", w->crew);
        visit.value("second_figure", w->second_figure);
        visit.value("third_figure", w->third_figure);
        visit.value("short_figure", w->short_figure);
        visit.value("kinds", w->kinds);
        visit.value("second_flag", w->second_flag);
        visit.value("first_flag", w->first_flag);
    }
}

// FNV-1a's steps over whole words, not bytes: a value's bits are one
// word (strings go eight bytes a word after their length). Each step is a
// bijection of the state, so a change of one number (or of one character
// of a text) always changes the result.
class Digest {
public:
    static constexpr bool names_places = false;
    void begin(std::string_view, bool present) { word(present ? 1 : 0); }

    template <class M>
    void value(std::string_view, const M& v) {
        feed(v);
    }

    uint64_t hash = 0xcbf29ce484222325u;

private:
    void word(uint64_t w) {
        hash = (hash ^ w) * 0x100000001b3u;
        hash ^= hash >> 32;  // brings the high bits' changes down
    }
    template <class M>
    void feed(const M& v) {
        if constexpr (std::is_same_v<M, std::string>) {
            word(v.size());
            uint64_t w = 0;
            for (size_t k = 0; k < v.size(); ++k) {
                w |= uint64_t(uint8_t(v[k])) << (8 * (k % 8));
                if (k % 8 == 7 || k + 1 == v.size()) word(std::exchange(w, 0));
            }
        } else if constexpr (std::is_same_v<M, Rect>) {
            feed(v.left), feed(v.top), feed(v.right), feed(v.bottom);
        } else if constexpr (record::is_array_v<M>) {
            for (const auto& e : v) feed(e);
        } else if constexpr (std::is_same_v<M, float>) {
            word(std::bit_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<M, double>) {
            word(std::bit_cast<uint64_t>(v));
        } else {
            static_assert(std::is_integral_v<M>);
            word(std::make_unsigned_t<M>(v));
        }
    }
};

struct Item {
    std::string place;
    std::string_view field;
    std::string value;
};

class Listing {
public:
    static constexpr bool names_places = true;
    void begin(std::string_view place, bool present) {
        place_ = std::string(place);
        items.push_back({place_, "present", present ? "yes" : "no"});
    }
    template <class M>
    void value(std::string_view field, const M& v) {
        items.push_back({place_, field, text(v)});
    }

    std::vector<Item> items;

private:
    template <class M>
    static std::string text(const M& v) {
        if constexpr (std::is_same_v<M, std::string>) {
            return "\"" + v + "\"";
        } else if constexpr (std::is_same_v<M, Rect>) {
            return "{" + text(v.left) + ", " + text(v.top) + ", " + text(v.right) + ", " +
                   text(v.bottom) + "}";
        } else if constexpr (record::is_array_v<M>) {
            std::string out = "[";
            for (size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + text(v[k]);
            return out + "]";
        } else if constexpr (std::is_floating_point_v<M>) {
            // Shortest text that reads back to the same bits.
            std::array<char, 32> buffer{};
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v).ptr;
            return std::string(buffer.data(), end);
        } else {
            return std::to_string(+v);
        }
    }

    std::string place_;
};

}  // namespace

uint64_t digest(const World& world) {
    Digest d;
    walk(world, d);
    return d.hash;
}

bool known_digest_kind(uint8_t kind) {
    return kind == fnv_digest_kind;
}

uint64_t digest(const World& world, uint8_t /*kind*/) {
    return digest(world);
}

std::optional<StateDifference> first_difference(const World& first, const World& second) {
    Listing a, b;
    walk(first, a);
    walk(second, b);
    // Both walks list the same places in the same order; a record present
    // in one world only differs at its "present" line, before its fields.
    for (size_t k = 0; k < a.items.size() && k < b.items.size(); ++k) {
        const Item& x = a.items[k];
        const Item& y = b.items[k];
        if (x.field == y.field && x.value == y.value) continue;
        return StateDifference{x.place, std::string(x.field), x.value, y.value};
    }
    return std::nullopt;
}

std::vector<StateDifference> differences(const World& first, const World& second, size_t limit,
                                         size_t* total) {
    Listing a, b;
    walk(first, a);
    walk(second, b);
    // A place's key is its kind and index, without the name it bears.
    const auto key = [](const Item& item) {
        return item.place.substr(0, item.place.find(" (")) + "\n" + std::string(item.field);
    };
    std::map<std::string, const Item*> in_second;
    for (const Item& y : b.items) in_second.emplace(key(y), &y);
    std::vector<StateDifference> found;
    size_t count = 0;
    const auto note = [&](const std::string& place, std::string_view field, std::string x,
                          std::string y) {
        if (found.size() < limit) found.push_back({place, std::string(field), x, y});
        ++count;
    };
    // The fields of a record present in one world only are not listed.
    const auto absent_in = [](const std::vector<Item>& items) {
        std::set<std::string> places;
        for (const Item& item : items)
            if (item.field == "present" && item.value == "no")
                places.insert(item.place.substr(0, item.place.find(" (")));
        return places;
    };
    const std::set<std::string> absent_a = absent_in(a.items), absent_b = absent_in(b.items);
    std::set<std::string> seen;
    for (const Item& x : a.items) {
        const std::string k = key(x);
        seen.insert(k);
        const std::string place = x.place.substr(0, x.place.find(" ("));
        if (x.field != "present" && (absent_a.count(place) || absent_b.count(place))) continue;
        const auto other = in_second.find(k);
        if (other == in_second.end())
            note(x.place, x.field, x.value, "(none)");
        else if (other->second->value != x.value)
            note(x.place, x.field, x.value, other->second->value);
    }
    for (const Item& y : b.items) {
        const std::string place = y.place.substr(0, y.place.find(" ("));
        if (y.field != "present" && (absent_a.count(place) || absent_b.count(place))) continue;
        if (!seen.count(key(y))) note(y.place, y.field, "(none)", y.value);
    }
    if (total) *total = count;
    return found;
}

std::string difference_text(const StateDifference& d) {
    return d.place + " " + d.field + ": " + d.first + " against " + d.second;
}

}  // namespace kestrova
