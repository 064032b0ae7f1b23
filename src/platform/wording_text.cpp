#include "platform/wording_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "world/country_search.h"
#include "world/day.h"
#include "world/game_archive.h"
#include "world/group.h"
#include "world/message_codec.h"
#include "world/save_file.h"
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

namespace {

// A format's placeholders (%1 to %9, in the order they stand) and the parts
// of a text they stand for, when the text is that format filled in.
struct FormatMatch {
    std::vector<int> numbers;
    std::vector<std::string_view> arguments;
    size_t literal = 0;  // the format's own characters: the more, the surer
};

std::optional<FormatMatch> match_format(std::string_view format, std::string_view text) {
    std::vector<std::string_view> pieces;
    FormatMatch m;
    size_t start = 0;
    for (size_t i = 0; i + 1 < format.size(); ++i)
        if (format[i] == '%' && format[i + 1] >= '1' && format[i + 1] <= '9') {
            pieces.push_back(format.substr(start, i - start));
            m.numbers.push_back(format[i + 1] - '0');
            start = i + 2;
            ++i;
        }
    pieces.push_back(format.substr(start));
    for (const std::string_view piece : pieces) m.literal += piece.size();
    if (m.numbers.empty()) return format == text ? std::optional(m) : std::nullopt;
    if (text.size() < m.literal || !text.starts_with(pieces.front())) return std::nullopt;
    size_t at = pieces.front().size();
    for (size_t k = 0; k < m.numbers.size(); ++k) {
        const std::string_view next = pieces[k + 1];
        size_t end = 0;
        if (k + 1 == m.numbers.size()) {
            if (!text.ends_with(next) || text.size() - next.size() < at) return std::nullopt;
            end = text.size() - next.size();
        } else {
            // Two placeholders side by side cannot be told apart.
            if (next.empty()) return std::nullopt;
            end = text.find(next, at);
            if (end == std::string_view::npos) return std::nullopt;
        }
        m.arguments.push_back(text.substr(at, end - at));
        at = end + next.size();
    }
    return m;
}

// The translated format with each %N replaced at once, so that an argument
// holding a %2 is never read as a placeholder.
QString fill(const QString& format, const FormatMatch& m, const QStringList& arguments) {
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            const int n = format[i + 1].unicode() - u'0';
            const auto k = std::find(m.numbers.begin(), m.numbers.end(), n) - m.numbers.begin();
            if (k < arguments.size()) {
                out += arguments[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString rule_words(std::string_view english, int depth) {
    // The surest of the formats the text fills in; a file's error gives its
    // parts (a reason among them) their own words, a name is never worded.
    std::optional<FormatMatch> best;
    std::string_view best_format;
    bool best_is_file = false;
    const auto consider = [&](std::string_view format, bool file) {
        auto m = match_format(format, english);
        if (!m || (best && m->literal <= best->literal)) return;
        best = std::move(m);
        best_format = format;
        best_is_file = file;
    };
    for (const std::string_view format : named_rule_formats) consider(format, false);
    for (const std::string_view format : file_words::formats) consider(format, true);
    for (const std::string_view format : codec_words::formats) consider(format, false);
    for (const std::string_view format : archive_words::formats) consider(format, true);
    if (best && !best->numbers.empty()) {
        QStringList arguments;
        for (const std::string_view a : best->arguments)
            arguments << (best_is_file && depth < 3
                              ? rule_words(a, depth + 1)
                              : QString::fromUtf8(a.data(), qsizetype(a.size())));
        return fill(translated(best_format), *best, arguments);
    }
    const std::string source(english);
    // The refusals are marked in their own context (simulation/command.cpp).
    const QString refusal = QCoreApplication::translate("kestrova::Refusal", source.c_str());
    if (refusal != QString::fromStdString(source)) return refusal;
    return translated(english);
}

}  // namespace

QString rule_words(std::string_view english) {
    return rule_words(english, 0);
}

QString main_window_title(const World& world, uint8_t player) {
    if (world.today.editing == 1) return translated(main_window_title_format(world));
    QString title = translated(main_window_title_format(world, player));
    if (const auto g = group_led_by(world, player))
        title = title.arg(QString::fromStdString(world.groups[*g]->name));
    if (world.game_number == 0) return title;
    return translated(numbered_title_format).arg(title, QString::number(world.game_number));
}

QString newer_archive_message(int32_t version) {
    return translated(newer_archive_format).arg(version).arg(game_archive_version);
}

}  // namespace kestrova
