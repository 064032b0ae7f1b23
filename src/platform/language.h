#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kestrova {

// The languages the game speaks besides its source English: their codes
// ("fr", "de"), in the order Options > Language lists them after English.
QStringList game_languages();
// "en" or one of game_languages().
bool is_game_language(const QString& code);
// A language's own name for itself ("Français"), for the menu.
QString language_name(const QString& code);

// The language the game speaks: the chosen one, or, when none was chosen,
// the first of the desktop's languages that the game speaks, else English.
QString language_to_use(const QString& chosen, const QStringList& desktop_languages);

// Installs the game's own translation and Qt's (its file panels and
// buttons) for the language; English installs none. What could not be
// found is left out silently: the game then speaks English there.
void install_translations(QCoreApplication& application, const QString& code);

// Numbers and the locale's month names follow the language the game
// speaks, not the desktop's: French and German take their own locale's
// forms; English keeps the desktop's locale and the game's own forms.
// install_translations sets it; a test may set it beside its translator.
void use_language_forms(const QString& code);
// "fr", "de" or "en": the language whose forms numbers take.
QString forms_language();
// A count as the language writes it: grouped in French and German
// ("1 234 567", "1.234.567"), in English as the game always wrote it
// ("1234567").
QString count_text(qint64 value);
QString count_text(quint64 value);

}  // namespace kestrova
