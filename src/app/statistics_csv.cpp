/*
 * Writes the game's statistics as CSV, one row for each group in each recorded period, and
 * recognises a file that begins with the same header. append_row has to write its columns in the
 * order the header names them. Changing the header also means that files written before are no
 * longer recognised.
 */
#include "app/statistics_csv.h"

#include <charconv>
#include <system_error>

#include "world/retired_groups.h"
#include "world/world.h"

namespace kestrova {

const std::string_view statistics_csv_header =
    "year,month,group,group_name,countries,population,power_share,infantry,tank,marine,"
    "airforce,missile,nuke,dca,money,gnp,mean_tech,conquests,battles,revolutions";

namespace {

// The shortest text that reads back to the same value, whatever the locale.
template <class T>
void append_number(std::string& out, T value) {
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec == std::errc()) out.append(text, end);
}

void append_row(std::string& out, const MonthFigures& row, const GroupStanding& g,
                const World& world) {
    // Adds the comma after the number, so the last column calls append_number directly to end
    // without one.
    const auto number = [&](auto v) {
        append_number(out, v);
        out += ',';
    };
    number(row.year);
    number(int(row.month));
    number(int(g.group));
    // A group that cannot be found gets an empty name, which keeps the later columns in place.
    const auto group = group_look(world, g.group);
    out += csv_field(group ? group->name : std::string_view());
    out += ',';
    number(g.countries);
    number(g.population);
    number(g.power_share);
    number(g.army.infantry);
    number(g.army.tank);
    number(g.army.marine);
    number(g.army.airforce);
    number(g.army.missile);
    number(g.army.nuke);
    number(g.army.dca);
    number(g.money);
    number(g.gnp);
    number(g.mean_tech);
    number(g.conquests);
    number(g.battles);
    append_number(out, g.revolutions);
    out += "\r\n";
}

}  // namespace

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char ch : text) {
        // A quote inside a field is doubled: a"b becomes "a""b".
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

bool replaceable_by_statistics(std::string_view start) {
    // An empty file holds nothing to lose, so it may be replaced.
    if (start.empty()) return true;
    const std::string line = std::string(statistics_csv_header) + "\r\n";
    // The line ending is part of the comparison, so a header with further columns does not match.
    return start.substr(0, line.size()) == line;
}

std::string statistics_csv(const Statistics& statistics, const World& world) {
    std::string out(statistics_csv_header);
    out += "\r\n";
    // All yearly rows come before the monthly ones.
    for (const auto* part : {&statistics.yearly(), &statistics.monthly()})
        for (const MonthFigures& row : *part)
            for (const GroupStanding& g : row.groups) append_row(out, row, g, world);
    return out;
}

}  // namespace kestrova
