#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kestrova {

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
        if (is_game_language(code)) return code;
    }
    return QStringLiteral("en");
}

void install_translations(QCoreApplication& application, const QString& code) {
    if (!game_languages().contains(code)) return;
    // Owned by the application, which keeps them as long as it runs.
    auto* qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_") + code,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    auto* game = new QTranslator(&application);
    if (game->load(QStringLiteral(":/i18n/kestrova_") + code))
        QCoreApplication::installTranslator(game);
}

}  // namespace kestrova
