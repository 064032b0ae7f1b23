/*
 * Checks how the game picks its language from the player's choice and the desktop's list, and how
 * languages are named. A table of cases drives language_to_use, and a plain test covers the list
 * of languages and their own names.
 */
#include "platform/language.h"

#include <gtest/gtest.h>

#include <QStringList>


namespace kestrova {
namespace {

struct LanguageCase {
    const char* name;
    // Empty when the player has chosen nothing; an unknown code such as "xx" must act the same
    // way.
    QString chosen;
    // In order of preference: with it-IT, de-DE, fr-FR the answer is "de", the first one spoken.
    QStringList desktop;
    QString used;
};

// GoogleTest finds this by its name and prints the case's name in place of raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageToUseTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageToUseTest, TheChoiceElseTheDesktopsFirstLanguageTheGameSpeaks) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(language_to_use(c.chosen, c.desktop), c.used);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageToUseTest,
    ::testing::Values(
        LanguageCase{"NothingChosenFrenchDesktop", "", {"fr-FR", "en-US"}, "fr"},
        LanguageCase{"NothingChosenUnderscoreForm", "", {"de_AT"}, "de"},
        LanguageCase{"NothingChosenFirstSpokenWins", "", {"it-IT", "de-DE", "fr-FR"}, "de"},
        LanguageCase{"NothingChosenNoneSpoken", "", {"it-IT", "ja-JP"}, "en"},
        LanguageCase{"NothingChosenNoDesktopLanguage", "", {}, "en"},
        LanguageCase{"EnglishChosenOnAFrenchDesktop", "en", {"fr-FR"}, "en"},
        LanguageCase{"GermanChosenOnAFrenchDesktop", "de", {"fr-FR"}, "de"},
        LanguageCase{"AnUnknownChoiceFollowsTheDesktop", "xx", {"fr-CA"}, "fr"}),
    [](const auto& info) { return std::string(info.param.name); });

// is_game_language takes bare codes: "fr_FR" is refused here, though language_to_use accepts such
// regional forms from the desktop.
TEST(LanguageTest, EveryLanguageHasItsOwnName) {
    EXPECT_EQ(language_name("en"), "English");
    EXPECT_EQ(language_name("fr"), QString::fromUtf8("Français"));
    EXPECT_EQ(language_name("de"), "Deutsch");
    for (const QString& code : game_languages()) EXPECT_TRUE(is_game_language(code));
    EXPECT_TRUE(is_game_language("en"));
    EXPECT_FALSE(is_game_language(""));
    EXPECT_FALSE(is_game_language("fr_FR"));
}

}  // namespace
}  // namespace kestrova
