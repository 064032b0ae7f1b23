#include "platform/wording_text.h"

#include <QCoreApplication>
#include <string>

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

QString month_text(int32_t month) {
    const std::string_view name = month_name_of(month);
    return name.empty() ? QString() : translated(name);
}

QString rule_words(std::string_view english) {
    for (const std::string_view format : named_rule_formats) {
        const size_t at = format.find("%1");
        const std::string_view before = format.substr(0, at), after = format.substr(at + 2);
        if (english.size() >= before.size() + after.size() && english.starts_with(before) &&
            english.ends_with(after)) {
            const std::string_view name =
                english.substr(before.size(), english.size() - before.size() - after.size());
            return translated(format).arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
        }
    }
    const std::string source(english);
    // The refusals are marked in their own context (simulation/command.cpp).
    const QString refusal = QCoreApplication::translate("kestrova::Refusal", source.c_str());
    if (refusal != QString::fromStdString(source)) return refusal;
    return translated(english);
}

QString date_words(int32_t year, int32_t month, int32_t day_of_month) {
    // %1 the month's name, %2 the day, %3 the year.
    return QCoreApplication::translate("Kestrova", "%1 %2, %3")
        .arg(month_text(month))
        .arg(day_of_month)
        .arg(year);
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
