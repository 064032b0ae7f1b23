#include "platform/wording_text.h"

#include <QCoreApplication>
#include <string>
#include <vector>

#include "world/country_search.h"
#include "world/day.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/wording.h"
#include "world/world.h"

namespace kestrova {

QString translated(std::string_view source) {
    // A view need not end in a NUL: the call gets its own copy.
    return QCoreApplication::translate("Kestrova", std::string(source).c_str());
}

QString country_name_text(const World& world, uint8_t id) {
    if (const std::string* name = country_name_of(world, id)) return QString::fromStdString(*name);
    return translated(no_country_words);
}

QString textless_event_text(const World& world, const Event& event) {
    const std::string_view format = textless_event_format(event);
    if (format.empty()) return {};
    const QString country = country_name_text(world, event.country);
    // Only a format that names the other country is given it; both names at
    // once, so that neither is read as a format.
    if (format.find("%2") == std::string_view::npos) return translated(format).arg(country);
    return translated(format).arg(country, country_name_text(world, event.other));
}

LineTranslation translated_lines() {
    std::vector<std::string> formats;
    for (const LineWording& w : line_wordings())
        formats.push_back(translated(w.source).toStdString());
    return LineTranslation(formats);
}

QString event_line_text(const World& world, const Event& event, std::string_view text,
                        const LineTranslation& lines) {
    if (!lines.is_source())
        if (const auto worded = lines.line(world, event, text))
            return QString::fromStdString(*worded);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString date_words(int32_t year, int32_t month, int32_t day_of_month) {
    // The order and the marks around the figures are the language's (French
    // writes the first of a month "1er"); the figures themselves are never
    // grouped (the year 2066, not 2,066). Filled in by number, since a
    // language may leave the day out of its own words.
    const QString format =
        day_of_month == 1
            ? QCoreApplication::translate("LogView", "%1 %2, %3", "the first of a month")
            : QCoreApplication::translate("LogView", "%1 %2, %3");
    return QString::fromStdString(filled_in(format.toStdString(),
                                            {month_text(month).toStdString(),
                                             std::to_string(day_of_month), std::to_string(year)}));
}

QString month_text(int32_t month) {
    const std::string_view name = month_name_of(month);
    return name.empty() ? QString() : translated(name);
}

QString main_window_title(const World& world) {
    if (world.today.editing == 1) return translated(main_window_title_format(world));
    QString title = translated(main_window_title_format(world));
    if (const auto g = group_led_by(world, 1))
        title = title.arg(QString::fromStdString(world.groups[*g]->name));
    if (world.game_number == 0) return title;
    return translated(numbered_title_format).arg(title, QString::number(world.game_number));
}

QString newer_archive_message(int32_t version) {
    return translated(newer_archive_format).arg(version).arg(game_archive_version);
}

}  // namespace kestrova
