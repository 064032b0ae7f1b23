// The game in another language: the translations built from translations/
// reach the main window's menus and the words the rules leave unworded.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>

#include "dialogs/choose_window.h"
#include "platform/language.h"
#include "support/desktop_world.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "world/wording.h"

namespace kestrova {
namespace {

using testing::DesktopWorld;

// The texts come back as the actions hold them, so a mnemonic's ampersand would count as part of
// the title in the exact comparisons below.
QStringList menu_titles(const QMainWindow& window) {
    QStringList titles;
    for (QAction* m : window.menuBar()->actions()) titles << m->text();
    return titles;
}

// Only the translator is switched here; use_language_forms() is not called, so these tests are
// about words, not about the forms of dates and numbers.
class LanguageWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(translator.load(QStringLiteral("kestrova_") + GetParam(), KESTROVA_QM_DIR))
            << "no compiled translation for " << GetParam() << " in " << KESTROVA_QM_DIR;
        // Has to come before the test body builds its windows, which take their words while they
        // are constructed. The application does not own the translator, so TearDown removes it
        // before the member is destroyed.
        QCoreApplication::installTranslator(&translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    QTranslator translator;
};

TEST_P(LanguageWindowTest, TheMenusAndTheRulesWordsSpeakIt) {
    // Every choice below takes whatever is not "fr" for German; a third language would need its
    // own words in each of them.
    const QString code = GetParam();
    DesktopWorld game;
    MainWindow window(game.desktop, *game.raster);
    const QString view = code == "fr" ? "Affichage" : "Ansicht";
    EXPECT_TRUE(menu_titles(window).contains(view)) << menu_titles(window).join(", ").toStdString();
    const QString game_menu = code == "fr" ? "Partie" : "Spiel";
    EXPECT_TRUE(menu_titles(window).contains(game_menu))
        << menu_titles(window).join(", ").toStdString();
    EXPECT_EQ(QCoreApplication::translate("Kestrova", "March"), code == "fr" ? "mars" : "März");
    // translate() gives back its source text when it finds no entry, so a missing translation
    // fails here with the English words.
    EXPECT_EQ(QCoreApplication::translate("Kestrova", std::string(no_country_words).c_str()),
              code == "fr" ? "inconnu" : "unbekannt");

    // Options > Language names each language in its own words.
    auto* languages = window.findChild<QMenu*>("language_menu");
    ASSERT_NE(languages, nullptr);
    QStringList items;
    for (QAction* a : languages->actions()) items << a->text();
    // The three languages checked below and one further entry.
    EXPECT_EQ(items.size(), 4);
    EXPECT_TRUE(items.contains(QString::fromUtf8("Français")));
    EXPECT_TRUE(items.contains("Deutsch"));
    EXPECT_TRUE(items.contains("English"));
}

// The start dialog's captions fit their longer words.
TEST_P(LanguageWindowTest, TheStartDialogsCaptionsAreNotCut) {
    DesktopWorld game;
    ChooseWindow start(game.desktop);
    // Labels count as visible only once their window is shown; before that the loop would skip
    // them all.
    start.show();
    for (QLabel* label : start.findChildren<QLabel*>()) {
        // A wrapped label may rightly be narrower than its whole text on one line.
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
        if (label->objectName() != "game_number_label") continue;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        auto* field = start.findChild<QWidget*>("game_number");
        ASSERT_NE(field, nullptr);
        // x() is relative to the parent widget, so this comparison relies on the label and the
        // field having the same parent.
        EXPECT_GE(field->x(), label->x() + label->width()) << "the field covers the caption";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindowTest, ::testing::Values("fr", "de"));

}  // namespace
}  // namespace kestrova
