/*
 * Writes the world and its events as JSON text, in a form that stays the same from run to run.
 * write_world_json gives the date and then the lists of countries, groups and politics; each
 * record goes through write_record, which takes its fields from a table, turns them into text with
 * json_value and prints them through Object. event_json builds one event as a single line, with
 * names looked up in the world. The two replaceable_by functions know such files by their opening
 * characters, so they must change along with the writers.
 */
#include "app/world_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "world/event.h"
#include "world/record_fields.h"
#include "world/retired_groups.h"
#include "world/text.h"
#include "world/world.h"

namespace kestrova {

namespace {

// Shortest text that reads back to the same value; the same on every run.
template <class F>
std::string number(F value) {
    // JSON has no way to write infinity or NaN, so they become null. A float is converted as a
    // float: 0.1f gives 0.1, where its value as a double would give 0.10000000149011612.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// JSON is UTF-8: a byte that begins no well-formed sequence (a text of an
// older save may hold anything) is written as U+FFFD, the replacement
// character.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8_sequence_length(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so that reading picks up again at the next good
            // character: the bytes 41 FF 42 become A, U+FFFD and B.
            at += 1;
            continue;
        }
        if (length > 1) {
            // A longer sequence is copied whole. None of its bytes is a quote, a backslash or a
            // control character, so nothing in it needs an escape.
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        const char ch = text[at++];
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
    // Printed as it stands. Passed as a std::string it would be quoted and escaped a second time.
    std::string json;
};

// Writes "key": value pairs separated by commas.
class Object {
public:
    // The constructor opens the brace and the destructor closes it, so the object must go out of
    // scope before anything else is written to the stream. indent is kept as a pointer and must
    // live as long.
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
        // Unary plus widens small types to int, so a uint8_t of 65 is written as 65 and a bool as
        // 1 or 0.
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

// A country is written by its id, since an address would differ between runs. An empty slot
// becomes null, so the later entries keep their positions.
std::string country_refs(const std::array<Country*, Country::slot_count>& refs) {
    std::string out = "[";
    for (size_t i = 0; i < refs.size(); ++i) {
        if (i) out += ", ";
        out += refs[i] ? std::to_string(refs[i]->id) : "null";
    }
    return out + "]";
}

template <class M>
std::string json_value(const M& v) {
    // The order of the cases matters: Links and Sent come before the general array case because
    // list() can write numbers but neither pointers nor arrays within an array.
    if constexpr (std::is_same_v<M, std::string>)
        return quoted(v);
    else if constexpr (std::is_same_v<M, Rect>)
        return list(std::array<float, 4>{v.left, v.top, v.right, v.bottom});
    else if constexpr (std::is_same_v<M, record::Links>)
        return country_refs(v);
    else if constexpr (std::is_same_v<M, record::Sent>) {
        std::string sent = "[";
        for (size_t k = 0; k < v.size(); ++k) sent += (k ? ", " : "") + list(v[k]);
        return sent + "]";
    } else if constexpr (record::is_array_v<M>)
        return list(v);
    else if constexpr (std::is_floating_point_v<M>)
        return number(v);
    else
        return std::to_string(+v);
}

// The record's dumped fields, in the dump's order.
template <class Table, class R>
void write_record(std::ostream& out, const Table& table, const R& r) {
    // Each field goes to the place its dump number names, whatever the table's order: numbers 2,
    // 0, -1, 1 leave out the third field and print the fourth, second and first as places 1, 0 and
    // 2. The numbers in use must run from 0 without gaps or repeats, because the loop below prints
    // the first count places.
    std::array<std::pair<std::string_view, std::string>, std::tuple_size_v<Table>> places;
    size_t count = 0;
    record::each(table, [&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        // A Colour is left out at compile time, so it must not take up a dump number.
        if constexpr (!std::is_same_v<M, Colour>) {
            if (f.dump < 0) return;
            places[size_t(f.dump)] = {f.dump_key(), json_value(r.*f.member)};
            count += 1;
        }
    });
    Object o(out, "    ");
    for (size_t k = 0; k < count; ++k) o.field(places[k].first, Raw{std::move(places[k].second)});
}

template <class Range, class Write>
void write_list(std::ostream& out, const char* key, int first, int last, const Range& table,
                Write write, bool more) {
    out << "  " << quoted(key) << ": [";
    bool any = false;
    // Both ends are included, and first must not be negative. An empty slot is skipped, which is
    // why any and not the index decides on the comma: if slot 1 is empty, slot 2 is written as the
    // first entry.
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
    // These opening characters, up to the year, are the ones replaceable_by_dump compares.
    out << "{\n  \"date\": {\"year\": " << today.year << ", \"month\": " << today.month
        << ", \"day\": " << today.day_of_month << "},\n";
    write_list(
        out, "countries", today.first_country, today.last_country, world.countries,
        [&](const Country& c) { write_record(out, record::country_fields, c); }, true);
    write_list(
        out, "groups", today.first_group, today.last_group, world.groups,
        [&](const Group& g) { write_record(out, record::group_fields, g); }, true);
    // The last list passes false for more, as JSON allows no comma before the closing brace.
    write_list(
        out, "politics", today.first_politic, today.last_politic, world.politics,
        [&](const Politic& p) { write_record(out, record::politic_fields, p); }, false);
    out << "}\n";
}

namespace {
template <class Table>
void named(std::string& out, const char* key, uint8_t index, const Table& table) {
    // no_index is tested before the table is read. It makes both fields null, while an index whose
    // slot is empty gives a null name and keeps its number. The text starts with a comma, so
    // another field must come first.
    const auto* record = index == no_index ? nullptr : table[index].get();
    out += ",\"";
    out += key;
    out += "\":";
    out += record ? quoted(record->name) : std::string("null");
    out += ",\"";
    out += key;
    out += "_index\":";
    out += index == no_index ? std::string("null") : std::to_string(+index);
}
// A group as the past names it: its slot, or a deleted group's reference.
void named_group(std::string& out, const char* key, GroupRef group, const World& world) {
    // Looked up through group_look and not in the table of groups, so that a deleted group can
    // still be named. If nothing is found the name is null, but the number is written.
    const auto look = group_look(world, group);
    out += ",\"";
    out += key;
    out += "\":";
    out += look ? quoted(look->name) : std::string("null");
    out += ",\"";
    out += key;
    out += "_index\":";
    out += group == no_index ? std::string("null") : std::to_string(group);
}
}  // namespace

std::string event_json(const Event& event, std::string_view text, const World& world) {
    // Room for any three ints: at most 11 characters each, two dashes and the closing null make
    // 36.
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(event.year), int(event.month),
                  int(event.day_of_month));
    std::string out = "{\"date\":\"";
    out += date;
    out += "\",\"kind\":";
    out += quoted(event_kind_name(event.kind));
    named(out, "country", event.country, world.countries);
    named(out, "other", event.other, world.countries);
    named_group(out, "group", event.group, world);
    named_group(out, "other_group", event.other_group, world);
    named(out, "politic", event.politic, world.politics);
    out += ",\"text\":";
    out += quoted(text);
    out += "}";
    return out;
}

bool replaceable_by_events(std::string_view start) {
    if (start.empty()) return true;
    // {"date":"YYYY-MM-DD","kind":" with a year of up to eleven characters.
    constexpr std::string_view opening = "{\"date\":\"";
    // The kind must follow directly on a date of at most 17 characters: 11 for the year and 6 for
    // -MM-DD. The opening has 9, so the latest position is 26; with 2166-01-01 it is 19. The
    // caller must pass 36 characters, where the file has them, to cover the longest year.
    const size_t kind = start.find("\",\"kind\":\"");
    return start.substr(0, opening.size()) == opening && kind != std::string_view::npos &&
           kind <= opening.size() + 17;
}

bool replaceable_by_dump(std::string_view start) {
    // The line break after the brace tells a dump from a file of events, which also begins with a
    // date.
    constexpr std::string_view opening = "{\n  \"date\": {\"year\": ";
    return start.empty() || start.substr(0, opening.size()) == opening;
}

}  // namespace kestrova
