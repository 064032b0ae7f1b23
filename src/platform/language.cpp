/*
 * Settles which of English, French and German the game speaks and makes Qt follow it. A code from
 * language_to_use goes to install_translations, which first sets the number forms through
 * use_language_forms and then loads the translators. The chosen code lives in one static string
 * that use_language_forms writes and count_text and forms_language read.
 */
#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kestrova {

namespace {

QString& chosen_forms() {
    static QString code = QStringLiteral("en");
    return code;
}

}  // namespace

QStringList game_languages() {
    return {QStringLiteral("fr"), QStringLiteral("de")};
}

bool is_game_language(const QString& code) {
    return code == QLatin1String("en") || game_languages().contains(code);
}

QString language_name(const QString& code) {
    if (code == QLatin1String("fr")) return QStringLiteral("Fran\u00e7ais");
    if (code == QLatin1String("de")) return QStringLiteral("Deutsch");
    return QStringLiteral("English");
}

QString language_to_use(const QString& chosen, const QStringList& desktop_languages) {
    if (is_game_language(chosen)) return chosen;
    for (const QString& wanted : desktop_languages) {
        // "fr-CA" and "fr_FR" both ask for French.
        const QString code = wanted.left(2).toLower();
        // The first match wins: "es", "en-GB", "fr" gives "en", since English counts as a game
        // language too.
        if (is_game_language(code)) return code;
    }
    return QStringLiteral("en");
}

void use_language_forms(const QString& code) {
    // The desktop's own, taken before the game sets any.
    static const QLocale desktop = QLocale();
    // A language added to game_languages() also needs a branch below, or its counts would be
    // grouped in the desktop's way.
    chosen_forms() = game_languages().contains(code) ? code : QStringLiteral("en");
    if (code == QLatin1String("fr"))
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    else if (code == QLatin1String("de"))
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    else
        QLocale::setDefault(desktop);
}

QString forms_language() {
    return chosen_forms();
}

QString count_text(qint64 value) {
    // English skips QLocale because the default locale is then the desktop's, which may group
    // digits.
    if (chosen_forms() == QLatin1String("en")) return QString::number(value);
    return QLocale().toString(value);
}

QString count_text(quint64 value) {
    if (chosen_forms() == QLatin1String("en")) return QString::number(value);
    return QLocale().toString(value);
}

void install_translations(QCoreApplication& application, const QString& code) {
    use_language_forms(code);
    // Tested after the forms are set, so that a change to English still puts the desktop's locale
    // back.
    if (!game_languages().contains(code)) return;
    // Owned by the application, which keeps them as long as it runs.
    auto* qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_") + code,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Qt asks the translator installed last first, so the game's own texts win over Qt's.
    auto* game = new QTranslator(&application);
    if (game->load(QStringLiteral(":/i18n/kestrova_") + code))
        QCoreApplication::installTranslator(game);
}

}  // namespace kestrova
