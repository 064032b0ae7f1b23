// Dates and numbers in the forms of the language the game speaks: the
// panel, the log, the war summary and the statistics; in English exactly
// the forms the game always had.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTranslator>
#include <string>

#include "desktop/replay_session.h"
#include "platform/desktop.h"
#include "platform/language.h"
#include "support/dated_event.h"
#include "support/tiny_world.h"
#include "ui/info_view.h"
#include "ui/log_view.h"
#include "ui/statistics_window.h"
#include "ui/summary_window.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::dated_event;
using testing::TinyWorld;

// Each row holds one language's exact expected strings, read as UTF-8. A new language needs its
// own row in the suite at the end and a compiled translation named after its code.
struct Forms {
    const char* code;
    const char* panel_date;
    // The panel's figures, whatever words stand around them.
    const char* population;
    // The blanks in these strings are part of the check: " 123456 " is not found in a caption that
    // groups the digits or adds another one. The population has no closing blank because the
    // English caption ends with its last digit.
    const char* money;
    const char* moral;
    const char* infantry;
    const char* log_row;
    const char* war_dates;
    const char* summary_event;
    // Null skips the check of readable_number().
    const char* statistic;
};

// gtest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Forms. Without it a failing case would be printed as raw bytes.
void PrintTo(const Forms& f, std::ostream* out) {
    *out << f.code;
}

class LanguageFormsTest : public ::testing::TestWithParam<Forms> {
protected:
    void SetUp() override {
        const QString code = GetParam().code;
        // The texts in the code are English already, so no translator is loaded for it;
        // removeTranslator() in TearDown then finds nothing to remove.
        if (code != "en") {
            ASSERT_TRUE(translator.load(QStringLiteral("kestrova_") + code, KESTROVA_QM_DIR));
            QCoreApplication::installTranslator(&translator);
        }
        use_language_forms(code);
        aland = &tiny.add("Aland", TinyWorld::hawk);
        bria = &tiny.add("Bria", TinyWorld::dove);
        tiny.world.groups[TinyWorld::dove]->player = 1;
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&translator);
        // The forms are set outside the fixture's members and would carry over into the next test
        // of the same process.
        use_language_forms(QStringLiteral("en"));
    }
    QTranslator translator;
    // Must be declared before desktop, which is built from its world; aland and bria point into
    // that world too.
    TinyWorld tiny;
    Desktop desktop{tiny.world};
    Country* aland = nullptr;
    Country* bria = nullptr;
};

TEST_P(LanguageFormsTest, DatesAndNumbersTakeTheLanguagesForms) {
    const Forms& f = GetParam();
    day& today = tiny.world.today;
    // 63 steps from 1 January: 31 lead to 1 February, 28 more to 1 March and 4 more to the 5th.
    // The replay bar's 64 counts 1 January as day 1.
    for (int i = 0; i < 31 + 28 + 4; ++i) today.next();  // 5 March 1970

    // More than 32 bits can hold (4294967295), so a narrower type on the way to the panel would
    // show another figure. Its ten digits also take three separators.
    aland->population = 5000000000ull;
    aland->agriculture = 80;
    aland->money = 123456;
    aland->moral = 12.5;
    aland->infantry = 1234567;
    desktop.selection.selected_country = aland->id;
    InfoView panel(desktop);
    panel.UpdateCountryInfo();
    const auto label = [&](const char* name) {
        auto* l = panel.findChild<QLabel*>(QString::fromLatin1(name));
        // A label that is missing or renamed gives a failed comparison here instead of a null
        // dereference.
        return l ? l->text() : QStringLiteral("(none)");
    };
    EXPECT_EQ(label("date"), QString::fromUtf8(f.panel_date));
    // The replay bar's day, 64 days into 1970.
    EXPECT_EQ(date_of_day(1970, 64), QString::fromUtf8(f.panel_date));
    const auto shows = [&](const char* name, const char* figure) {
        const QString text = label(name);
        EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << name << ": " << text.toStdString();
    };
    shows("pop", f.population);
    shows("money", f.money);
    shows("moral", f.moral);
    shows("infantry", f.infantry);
    // English keeps its plain figures.
    if (QString(f.code) == "en") {
        EXPECT_EQ(label("pop"), "Pop: 5000000000");
        EXPECT_EQ(label("infantry"), "Infantry: 1234567 (0)");
    }

    Event conquest =
        dated_event(2066, 3, 14, EventKind::conquered, TinyWorld::dove, TinyWorld::hawk);
    conquest.country = bria->id;
    conquest.other = aland->id;
    // The row takes its date from the event, 2066, while today is still in 1970. The text passed
    // here is English, so the French and German rows have to be worded from the event itself.
    today.add_event(conquest, "Bria conquered by Aland");
    LogView log(desktop);
    log.Pulse();
    ASSERT_EQ(log.model().rowCount(), 1);
    EXPECT_EQ(log.model().data(log.model().index(0), Qt::DisplayRole).toString(),
              QString::fromUtf8(f.log_row));

    const Event end = dated_event(2078, 4, 15, EventKind::game_end, TinyWorld::hawk);
    SummaryWindow summary(desktop, end);
    // The start on the 1st matters for French, which writes "1er janvier" but a plain "15 avril".
    EXPECT_EQ(summary.date_label()->text(), QString::fromUtf8(f.war_dates));
    auto* events = summary.findChild<QListWidget*>(QStringLiteral("important_events"));
    ASSERT_NE(events, nullptr);
    // item(0) is null in an empty list, so the test has to stop here.
    ASSERT_GE(events->count(), 1);
    EXPECT_EQ(events->item(0)->text(), QString::fromUtf8(f.summary_event));

    // The statistics' figures: in English the desktop's locale, as always.
    if (f.statistic) {
        // 1234567 is 1.234567 million, cut to two decimals: "1,23" with the language's decimal
        // comma and its own short word for million.
        EXPECT_EQ(readable_number(1234567.0), QString::fromUtf8(f.statistic));
    }
}

// French groups with a narrow no-break space, German with a point; English
// keeps the panel's plain figures and the desktop's locale.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageFormsTest,
    ::testing::Values(
        Forms{"en", "March 5, 1970", " 5000000000", " 123456 ", " 12.5 ", " 1234567 ",
              "March 14, 2066   Bria conquered by Aland",
              "The war began on January 1, 2066 and ended on April 15, 2078.",
              "March 14, 2066: Bria conquered by Aland", nullptr},
        Forms{"fr", "5 mars 1970", " 5\u202f000\u202f000\u202f000", " 123\u202f456 ", " 12,5 ",
              " 1\u202f234\u202f567 ", "14 mars 2066   Aland conquiert Bria",
              "La guerre a commencé le 1er janvier 2066 et s’est terminée le 15 avril 2078.",
              "14 mars 2066 : Aland conquiert Bria", "1,23 M"},
        Forms{"de", "5. März 1970", " 5.000.000.000", " 123.456 ", " 12,5 ", " 1.234.567 ",
              "14. März 2066   Aland erobert Bria",
              "Der Krieg begann am 1. Januar 2066 und endete am 15. April 2078.",
              "14. März 2066: Aland erobert Bria", "1,23 Mio."}),
    [](const ::testing::TestParamInfo<Forms>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace kestrova
