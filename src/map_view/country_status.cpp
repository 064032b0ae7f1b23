/*
 * Turns a country report into translated text for the status line, the tooltip and the drag label.
 * status_words() builds the pieces once, and the public functions differ in how they order and
 * join them: the parts list feeds the tooltip, while the one-line form has an order of its own.
 * Missing groups, politics and troops get words of their own, so the fixed parts are not left
 * blank for them.
 */
#include "map_view/country_status.h"

#include <QCoreApplication>
#include <cstdio>

#include "platform/wording_text.h"

namespace kestrova {

namespace {

// The translators' context of these texts.
struct CountryStatus {
    // Gives the struct a static tr() with its own name as context, which must match the context in
    // the QT_TRANSLATE_NOOP marks below.
    Q_DECLARE_TR_FUNCTIONS(CountryStatus)
};

QString date(const Calendar& c) {
    return date_words(c.year, c.month, c.day_of_month);
}

// Only the kinds there are, named as the panel names them; "" when there
// are none.
QString troops_text(const Army& a) {
    // The marks let the translation tools find these texts; the translation itself happens in the
    // loop, at the time of the call.
    const std::pair<int64_t, const char*> kinds[] = {
        {a.infantry, QT_TRANSLATE_NOOP("CountryStatus", "Infantry %1")},
        {a.tank, QT_TRANSLATE_NOOP("CountryStatus", "Tank %1")},
        {a.marine, QT_TRANSLATE_NOOP("CountryStatus", "Marine %1")},
        {a.airforce, QT_TRANSLATE_NOOP("CountryStatus", "Airforce %1")},
        {a.dca, QT_TRANSLATE_NOOP("CountryStatus", "DCA %1")},
        {a.missile, QT_TRANSLATE_NOOP("CountryStatus", "Missile %1")},
        {a.nuke, QT_TRANSLATE_NOOP("CountryStatus", "Nuke %1")},
    };
    QStringList shown;
    // Infantry 5, tank 0 and marine 2 give "Infantry 5, Marine 2".
    for (const auto& [count, words] : kinds)
        if (count != 0) shown << CountryStatus::tr(words).arg(count);
    return shown.join(CountryStatus::tr(", "));
}

// As the panel's group line words it.
QString share_text(float share) {
    char text[32];
    // Three significant digits: 33.3333 becomes "33.3" and 0.12345 becomes "0.123".
    std::snprintf(text, sizeof text, "%.3g", double(share));
    return QString::fromLatin1(text);
}

// The report's facts in the player's words, each kind apart.
struct StatusWords {
    QString name, side, army, enemy, state;
    QStringList arrivals;
};

StatusWords status_words(const CountryReport& r) {
    StatusWords words;
    words.name = QString::fromStdString(r.name);
    const QString group =
        r.group.empty() ? CountryStatus::tr("no group") : QString::fromStdString(r.group);
    const QString politic =
        r.politic.empty() ? CountryStatus::tr("no politic") : QString::fromStdString(r.politic);
    words.side = CountryStatus::tr("%1 (%2), %3")
                     .arg(group)
                     .arg(share_text(r.power_share) + CountryStatus::tr(" %"))
                     .arg(politic);
    const QString army = troops_text(r.army);
    words.army =
        CountryStatus::tr("Army: %1").arg(army.isEmpty() ? CountryStatus::tr("none") : army);
    const QString enemy = troops_text(r.enemy);
    words.enemy = enemy.isEmpty() ? CountryStatus::tr("No enemy troops")
                                  : CountryStatus::tr("Enemy troops: %1").arg(enemy);
    words.state = r.at_war ? CountryStatus::tr("At war") : CountryStatus::tr("At peace");
    // Occupation is added to the war or peace text, so both stay one part; without an origin group
    // the bracket is left out.
    if (r.occupied)
        words.state += r.origin_group.empty() ? CountryStatus::tr(", occupied")
                                              : CountryStatus::tr(", occupied (of %1)")
                                                    .arg(QString::fromStdString(r.origin_group));
    // An arrival without a date is one that never arrives. The values go to one arg() call
    // together, so a place marker inside a country's name is not filled by the next value.
    for (const Arrival& a : r.arrivals) {
        const QString from = QString::fromStdString(a.from_name);
        QString troops = troops_text(a.troops);
        if (troops.isEmpty()) troops = CountryStatus::tr("no troops");
        // The day before the troops: a long list of them cuts no date.
        if (!a.date)
            words.arrivals << (a.friendly ? CountryStatus::tr("Troops from %1 never arrive (%2)")
                                          : CountryStatus::tr("Attack from %1 never arrives (%2)"))
                                  .arg(from, troops);
        else
            words.arrivals << (a.friendly ? CountryStatus::tr("Troops from %1 arrive %2 (%3)")
                                          : CountryStatus::tr("Attack from %1 arrives %2 (%3)"))
                                  .arg(from, date(*a.date), troops);
    }
    return words;
}

}  // namespace

QStringList country_status_parts(const CountryReport& r) {
    const StatusWords w = status_words(r);
    return QStringList{w.name, w.side, w.army, w.enemy, w.state} + w.arrivals;
}

QString country_status_line(const CountryReport& r) {
    // One line cut at the window's width: what comes soonest goes first, the
    // army's long figures last.
    const StatusWords w = status_words(r);
    // The army and the enemy troops move behind the arrivals here, unlike in
    // country_status_parts().
    return (QStringList{w.name, w.side, w.state} + w.arrivals + QStringList{w.army, w.enemy})
        .join(CountryStatus::tr("  |  "));
}

QString country_tooltip(const CountryReport& report) {
    return country_status_parts(report).join(QLatin1Char('\n'));
}

QString tooltip_markup(const QString& plain) {
    // The paragraph tag makes Qt read the tip as rich text, so the plain text is escaped first: a
    // "<" in a name shows as itself. The pre style keeps the line breaks between the parts.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(plain.toHtmlEscaped());
}

QString arrival_suffix(const Calendar& when) {
    return CountryStatus::tr(", arrives %1").arg(date(when));
}

}  // namespace kestrova
